import QtQuick
import QtQuick.Dialogs
import Brixo.Export
import Brixo.L10n

// Answers the save-file requests of an export; a screen that exports hosts one. Module pages stay built
// while hidden, so only the host on screen answers.
Item {
    id: root

    property SaveFileRequests requests: null
    property int request: -1
    readonly property alias dialog: dialog

    FileDialog {
        id: dialog

        objectName: "saveFileDialog"
        fileMode: FileDialog.SaveFile
        // Qt's own dialog offers "Abrir" for a file to save in Spanish: the buttons say what they do.
        acceptLabel: L10n.t.commonSave
        rejectLabel: L10n.t.commonCancel
        onAccepted: if (root.requests) root.requests.answer(root.request, selectedFile)
        onRejected: if (root.requests) root.requests.answer(root.request, "")
    }

    function ask(request, title, suggestedFile) {
        const file = suggestedFile.toString()
        root.request = request
        dialog.title = title
        dialog.currentFolder = file.substring(0, file.lastIndexOf("/"))
        dialog.selectedFile = suggestedFile
        dialog.open()
    }

    Connections {
        target: root.requests
        function onRequested(request, title, suggestedFile) {
            if (root.visible)
                root.ask(request, title, suggestedFile)
        }
    }
}
