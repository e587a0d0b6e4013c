import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// The side drawer below 800 wide: the user, the clock, the turn, the user menu's pages, sign-out and the
// version line. Every tile closes the drawer before it acts, but the sign-out question opens over it.
Drawer {
    id: drawer

    required property RootViewModel model

    signal signOutRequested()

    objectName: "mobileDrawer"
    background: Rectangle { color: BrixoTheme.surface }

    component DrawerTile: ItemDelegate {
        Accessible.name: text
        id: tile
        property string iconName: ""
        property color iconColor: BrixoTheme.primary
        property color textColor: BrixoTheme.onSurface
        property color fill: BrixoTheme.surfaceContainerLow
        property string subtitle: ""
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12
        background: Rectangle {
            radius: 12
            color: tile.fill
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        contentItem: RowLayout {
            spacing: 12
            NamedIcon { name: tile.iconName; size: 22; color: tile.iconColor }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: tile.text
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: tile.textColor
                }
                Text {
                    Layout.fillWidth: true
                    visible: tile.subtitle !== ""
                    text: tile.subtitle
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: header.implicitHeight + 52
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: BrixoTheme.primaryContainer }
                GradientStop { position: 1; color: BrixoTheme.primary }
            }
            ColumnLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 24
                anchors.bottomMargin: 28
                spacing: 16
                RowLayout {
                    visible: drawer.model.hasUser
                    spacing: 12
                    UserAvatar {
                        name: drawer.model.userName
                        avatarPath: drawer.model.userAvatarPath
                        diameter: 48
                        bordered: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: drawer.model.userName
                        elide: Text.ElideRight
                        font: BrixoTheme.titleMedium
                        color: BrixoTheme.onPrimaryContainer
                    }
                }
                ClockText {}
            }
        }
        DrawerTile {
            Accessible.name: text
            Layout.topMargin: 8
            iconName: drawer.model.turnOpen ? "lock_open" : "lock"
            iconColor: drawer.model.turnOpen ? BrixoTheme.tertiary : BrixoTheme.outline
            text: drawer.model.turnOpen ? L10n.t.sTurnoActivo : L10n.t.sTurnoCerrado
            subtitle: drawer.model.turnOpen ? L10n.t.sTocaParaCerrarTurno : L10n.t.sTocaParaAbrirTurno
        }
        DrawerTile {
            Accessible.name: text
            objectName: "drawerProfile"
            iconName: "person_outline"
            text: L10n.t.sMiPerfil
            onClicked: { drawer.close(); drawer.model.openProfile() }
        }
        DrawerTile {
            Accessible.name: text
            objectName: "drawerManual"
            iconName: "menu_book"
            text: L10n.t.sManualDeUsuario
            onClicked: { drawer.close(); drawer.model.openUserManual() }
        }
        DrawerTile {
            Accessible.name: text
            objectName: "drawerSupport"
            iconName: "support_agent"
            text: L10n.t.sSoporte
            onClicked: { drawer.close(); drawer.model.openSupport() }
        }
        Item { Layout.fillHeight: true }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }
        DrawerTile {
            Accessible.name: text
            objectName: "drawerSignOut"
            iconName: "logout"
            iconColor: BrixoTheme.error
            textColor: BrixoTheme.error
            fill: Qt.alpha(BrixoTheme.errorContainer, 0.1)
            text: L10n.t.sCerrarSesion
            onClicked: drawer.signOutRequested()
        }
        Text {
            objectName: "versionLine"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            text: L10n.t.appTitle + " v" + (drawer.model.appVersion !== "" ? drawer.model.appVersion : "...")
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: BrixoTheme.outline
        }
    }
}
