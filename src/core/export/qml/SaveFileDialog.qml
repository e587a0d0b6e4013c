import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n

// Answers the save-file requests of an export or a ticket; a screen that exports hosts one. Module pages
// stay built while hidden, so only the host on screen answers. The dialog is the application's own, in the
// interface language: a folder, a file name (a full path typed there is taken as it is) and a question
// before an existing file is replaced.
Item {
    id: root

    property SaveFileRequests requests: null
    property int request: -1
    readonly property alias dialog: dialog
    readonly property alias replaceQuestion: replaceQuestion

    function ask(request, title, suggestedFile) {
        root.request = request
        dialog.title = title
        folderField.text = root.requests.folderOf(suggestedFile)
        nameField.text = root.requests.nameOf(suggestedFile)
        dialog.open()
        nameField.forceActiveFocus()
        nameField.select(0, Math.max(0, nameField.text.lastIndexOf(".")))
    }
    function save() {
        const path = root.requests.pathFor(folderField.text, nameField.text)
        if (path === "")
            return
        if (root.requests.exists(path))
            replaceQuestion.ask(path)
        else
            dialog.finish(path)
    }
    function answer(path) {
        const request = root.request
        root.request = -1
        if (root.requests && request >= 0)
            root.requests.answerPath(request, path)
    }

    DialogFrame {
        id: dialog

        objectName: "saveFileDialog"
        parent: Overlay.overlay
        onFinished: value => root.answer(value ?? "")

        ColumnLayout {
            width: parent.width
            spacing: 20

            OutlinedField {
                id: folderField
                objectName: "saveFileFolder"
                Layout.fillWidth: true
                Layout.topMargin: 8
                label: L10n.t.saveFileFolder
                onAccepted: root.save()
            }
            OutlinedField {
                id: nameField
                objectName: "saveFileName"
                Layout.fillWidth: true
                label: L10n.t.saveFileName
                onAccepted: root.save()
            }
        }

        actions: [
            BrixoButton {
                objectName: "saveFileCancel"
                variant: BrixoButton.Ghost
                text: L10n.t.commonCancel
                onActivated: dialog.requestClose(undefined)
            },
            BrixoPrimaryButton {
                objectName: "saveFileConfirm"
                text: L10n.t.commonSave
                onActivated: root.save()
            }
        ]
    }

    BinaryDialog {
        id: replaceQuestion

        property string path: ""

        function ask(file) {
            path = file
            open()
        }

        objectName: "saveFileReplace"
        title: L10n.t.saveFileReplaceTitle
        message: L10n.t.saveFileReplaceMessage(path)
        positiveButton: L10n.t.saveFileReplace
        onNegative: close()
        onPositive: {
            close()
            dialog.finish(path)
        }
    }

    Connections {
        target: root.requests
        function onRequested(request, title, suggestedFile) {
            if (root.visible)
                root.ask(request, title, suggestedFile)
        }
    }
}
