import QtQuick
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// What a screen shows when loading failed: the failure's user-facing text and an optional retry.
Item {
    id: root

    property string title: ""
    property string message: ""
    property bool canRetry: false

    signal retry()

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 0

        NamedIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 64
            color: BrixoTheme.error
        }
        Text {
            Layout.topMargin: 16
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font: BrixoTheme.titleLarge
            color: BrixoTheme.error
            wrapMode: Text.Wrap
        }
        Text {
            Layout.topMargin: 8
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        BrixoButton {
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
            visible: root.canRetry
            variant: BrixoButton.Outline
            iconName: "refresh"
            text: L10n.t.commonRetry
            onActivated: root.retry()
        }
    }
}
