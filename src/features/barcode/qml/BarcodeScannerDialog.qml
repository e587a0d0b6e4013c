import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A code scanned or typed into one field. Submitting a blank field keeps the dialog open; finished carries
// the trimmed code, or undefined when the dialog was left without one.
DialogFrame {
    id: root

    signal codeEntered(string code)

    function openFresh() {
        code.text = ""
        open()
        code.forceActiveFocus()
    }
    function submit() {
        const entered = code.text.trim()
        if (entered === "")
            return
        finish(entered)
        codeEntered(entered)
    }

    sizeClass: Geometry.Small
    title: L10n.t.scanCodeTitle
    subtitle: L10n.t.scanCodeSubtitle
    onOpened: Qt.callLater(() => code.forceActiveFocus())

    ColumnLayout {
        width: parent.width
        height: Math.min(implicitHeight, 200)
        spacing: 4

        Label {
            text: L10n.t.productCodeLabel
            font: BrixoTheme.labelSmall
            color: BrixoTheme.onSurfaceVariant
        }
        OutlinedField {
            id: code
            objectName: "scannerCode"
            Layout.fillWidth: true
            label: L10n.t.scanCodeHint
            leftPadding: 48
            onAccepted: root.submit()

            NamedIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "qr_code_scanner"
                size: 22
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }

    actions: [
        BrixoButton {
            objectName: "scannerCancel"
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "scannerConfirm"
            text: L10n.t.commonConfirm
            onActivated: root.submit()
        }
    ]
}
