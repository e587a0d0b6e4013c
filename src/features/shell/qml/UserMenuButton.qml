import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// The bars' user menu: the avatar and an arrow; the menu opens 40 below the button.
ToolButton {
    id: button

    required property RootViewModel model

    signal signOutRequested()

    ToolTip.text: model.userName
    Accessible.name: ToolTip.text
    ToolTip.visible: hovered
    contentItem: Row {
        spacing: 6
        UserAvatar {
            anchors.verticalCenter: parent.verticalCenter
            name: button.model.userName
            avatarPath: button.model.userAvatarPath
            diameter: 32
        }
        NamedIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: 18
            color: BrixoTheme.onSurfaceVariant
        }
    }
    onClicked: userMenu.popup(0, 40)

    Menu {
        id: userMenu
        objectName: "userMenu"
        MenuEntry {
            Accessible.name: text
            objectName: "profileItem"
            iconName: "person_outline"
            text: button.model.userName
            onTriggered: button.model.openProfile()
        }
        MenuEntry {
            Accessible.name: text
            objectName: "manualItem"
            iconName: "menu_book"
            text: L10n.t.sManualDeUsuario
            onTriggered: button.model.openUserManual()
        }
        MenuEntry {
            Accessible.name: text
            objectName: "supportItem"
            iconName: "support_agent"
            text: L10n.t.sSoporte
            onTriggered: button.model.openSupport()
        }
        MenuSeparator { height: 16 }
        MenuEntry {
            Accessible.name: text
            objectName: "signOutItem"
            iconName: "logout"
            tint: BrixoTheme.error
            text: L10n.t.sCerrarSesion
            onTriggered: button.signOutRequested()
        }
    }
}
