import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Users

// "My Profile": 600 wide from a window of 800, else 95 % of it.
DialogFrame {
    id: root

    property alias user: content.user
    property alias commands: content.commands
    property alias chooser: content.chooser
    property alias snackbars: content.snackbars

    objectName: "userProfileDialog"
    title: L10n.t.sMiPerfil
    width: ProfileGeometry.dialogWidth(parent ? parent.width : 0)

    DialogScrollableContent {
        Layout.fillWidth: true
        UserProfileContent {
            id: content
            width: parent.width
        }
    }
}
