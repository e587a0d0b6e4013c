import QtQuick
import QtQuick.Dialogs
import Brixo.Export

// Answers the save-file requests of an export; a screen that exports hosts one.
FileDialog {
    id: root

    property SaveFileRequests requests: null
    property int request: -1

    objectName: "saveFileDialog"
    fileMode: FileDialog.SaveFile

    onAccepted: if (requests) requests.answer(request, selectedFile)
    onRejected: if (requests) requests.answer(request, "")

    Connections {
        target: root.requests
        function onRequested(request, title, suggestedFile) {
            root.request = request
            root.title = title
            root.currentFolder = suggestedFile.toString().substring(0, suggestedFile.toString().lastIndexOf("/"))
            root.selectedFile = suggestedFile
            root.open()
        }
    }
}
