import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// The signed-in user's screen: module tabs laid out for the window width, the top bar or drawer with the
// clock, shift control and user menu, all under the connection gate.
Page {
    id: root

    required property RootViewModel model
    required property ConnectionGate gate
    required property SubNavigationState subNavigation

    readonly property int tabCount: model.tabRoutes.length
    readonly property int navigation: ShellLayout.navigation(width, tabCount)
    readonly property bool hasDrawer: ShellLayout.drawer(width, tabCount)
    readonly property bool desktop: ShellLayout.desktopBar(width)

    objectName: "rootPage"
    background: Rectangle { color: BrixoTheme.surface }

    // From the drawer the confirmation opens over it; the open-turn choice and a refusal close it first.
    function requestSignOut(fromDrawer) {
        const step = model.signOutStep();
        if (fromDrawer && step !== RootViewModel.ConfirmSignOut)
            drawer.close();
        switch (step) {
        case RootViewModel.ConfirmSignOut:
            signOutDialog.open();
            break;
        case RootViewModel.OpenTurnChoice:
            openTurnDialog.open();
            break;
        }
    }

    header: ToolBar {
        objectName: root.desktop ? "desktopBar" : "compactBar"
        height: 56
        background: Rectangle {
            color: BrixoTheme.surface
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.alpha(BrixoTheme.outlineVariant, 0.6)
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: root.desktop ? 16 : 0
            anchors.rightMargin: root.desktop ? 16 : 8
            spacing: 12
            ToolButton {
                objectName: "menuButton"
                visible: root.hasDrawer
                contentItem: NamedIcon { name: "menu"; horizontalAlignment: Text.AlignHCenter }
                ToolTip.text: L10n.t.sMenu
                ToolTip.visible: hovered
                onClicked: drawer.open()
            }
            Label {
                visible: root.desktop
                text: L10n.t.appTitle
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
                color: BrixoTheme.primary
            }
            Rectangle {
                visible: root.desktop && root.tabCount > 0
                implicitWidth: 1
                implicitHeight: 24
                color: BrixoTheme.outlineVariant
            }
            Label {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: root.model.sectionTitle
                elide: Text.ElideRight
                font.family: BrixoTheme.fontFamily
                font.pixelSize: root.desktop ? 16 : 18
                font.weight: root.desktop ? Font.Medium : Font.DemiBold
                color: root.desktop ? BrixoTheme.onSurfaceVariant : BrixoTheme.onSurface
            }
            ClockText { visible: root.desktop || root.tabCount === 0 }
            ShiftIndicator {
                visible: root.desktop || root.tabCount === 0
                open: root.model.turnOpen
            }
            UserMenuButton {
                objectName: "userMenuButton"
                visible: (root.desktop || root.tabCount === 0) && root.model.hasUser
                model: root.model
                onSignOutRequested: root.requestSignOut(false)
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: root.tabCount > 0

        NavigationRail {
            objectName: "rootRail"
            visible: root.navigation === ShellLayout.Rail
            Layout.fillHeight: true
            Layout.preferredWidth: ShellLayout.railWidth()
            model: root.model
        }
        Rectangle {
            visible: root.navigation === ShellLayout.Rail
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: BrixoTheme.outlineVariant
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.model.tabs.activeIndex
            Repeater {
                model: root.model.tabRoutes
                delegate: Loader {
                    required property int index
                    required property string modelData
                    // Built the first time its tab is shown, kept afterwards.
                    property bool visited: false
                    active: visited || index === root.model.tabs.activeIndex
                    onActiveChanged: if (active) visited = true
                    sourceComponent: modelData === "ManagementRoute" ? management : sectionPlaceholder
                }
            }
        }
    }

    Component {
        id: management
        ManagementView { state: root.subNavigation }
    }
    Component {
        id: sectionPlaceholder
        Label {
            text: root.model.sectionTitle
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: BrixoTheme.titleLarge
            color: BrixoTheme.onSurfaceVariant
        }
    }

    EmptyState {
        objectName: "noModules"
        anchors.fill: parent
        visible: root.tabCount === 0
        // The outlined font draws "lock" as the outline.
        iconName: "lock"
        title: L10n.t.sNoTienesAccesoANingunModulo
        message: L10n.t.sContactaAlAdministradorParaQueTeAsignePermisos
        actionLabel: L10n.t.sCerrarSesion
        hasAction: true
        // At once: no question and no look at the working turn.
        onActionTriggered: root.model.logout()
    }

    footer: BottomNavBar {
        objectName: "bottomBar"
        visible: root.navigation === ShellLayout.BottomBar
        height: visible ? 80 : 0
        model: root.model
    }

    MobileMenuDrawer {
        id: drawer
        interactive: root.hasDrawer
        width: Math.min(root.width * 0.85, 320)
        height: root.height
        model: root.model
        onSignOutRequested: root.requestSignOut(true)
    }

    Dialog {
        id: signOutDialog
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        modal: true
        title: L10n.t.sCerrarSesion
        Label { text: L10n.t.sEstasSeguroDeCerrarSesion }
        footer: DialogButtonBox {
            Button { text: L10n.t.commonCancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: L10n.t.commonAccept; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
        onAccepted: root.model.logout()
    }
    Dialog {
        id: openTurnDialog
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        modal: true
        title: L10n.t.sTurnoAbierto
        Label { text: L10n.t.sHayUnTurnoAbiertoQueDeseasHacer }
        footer: DialogButtonBox {
            Button { text: L10n.t.commonCancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                text: L10n.t.sCerrarSesion
                flat: true
                onClicked: { openTurnDialog.close(); root.model.logout(); }
            }
            Button { text: L10n.t.sCerrarTurno; highlighted: true; onClicked: openTurnDialog.close() }
        }
    }
    Dialog {
        id: gateSignOutDialog
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        modal: true
        title: L10n.t.sCerrarSesion
        Label { text: L10n.t.sEstasSeguroDeCerrarSesion }
        footer: DialogButtonBox {
            Button { text: L10n.t.commonCancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: L10n.t.commonAccept; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
        onAccepted: root.gate.logout()
    }

    ConnectionGateOverlay {
        parent: Overlay.overlay
        anchors.fill: parent
        z: 1000
        gate: root.gate
        onSignOutRequested: gateSignOutDialog.open()
    }
}
