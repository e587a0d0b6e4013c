import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// "My Profile" over the root layout: the signed-in user's profile, with a back button.
Page {
    id: page

    required property var scope
    required property int stackIndex
    property SnackbarHost snackbars: null

    objectName: "userProfilePage"
    background: Rectangle { color: BrixoTheme.surface }

    header: ToolBar {
        background: Rectangle { color: BrixoTheme.surface }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ToolButton {
                objectName: "backButton"
                Accessible.name: L10n.t.commonBack
                contentItem: NamedIcon { name: "arrow_back"; horizontalAlignment: Text.AlignHCenter }
                onClicked: page.scope.router.report(page.stackIndex, "onBack")
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.t.sMiPerfil
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        UserProfileContent {
            width: parent.width
            user: page.scope.profile.signedIn ? page.scope.profile.user : null
            commands: page.scope.userCommands
            chooser: page.scope.avatarChooser
            snackbars: page.snackbars
            onAvatarChanged: fileName => page.scope.profile.avatarChanged(fileName)
        }
    }
}
