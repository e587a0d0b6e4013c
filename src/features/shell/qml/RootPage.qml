import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Router
import Brixo.Shell
import Brixo.Theme

// The signed-in user's screen: module tabs laid out for the window width, the top bar or drawer with the
// clock, shift control and user menu, all under the connection gate.
Page {
    id: root

    required property RootViewModel model
    required property ConnectionGate gate
    required property SubNavigationState subNavigation
    // The application facade and the snackbars that the module pages read.
    property var scope: null
    property SnackbarHost snackbars: null
    // The section the user menu last asked for; the module views follow it.
    property string requestedSection: ""

    Connections {
        target: root.model
        function onSectionRequested(route) {
            root.requestedSection = ""
            root.requestedSection = route
        }
    }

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
                Accessible.name: ToolTip.text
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
        anchors.bottomMargin: downloadBanner.height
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
                    id: tabLoader
                    required property int index
                    required property string modelData
                    // Built the first time its tab is shown, kept afterwards.
                    active: false
                    Component.onCompleted: showIfActive()
                    function showIfActive() {
                        if (index === root.model.tabs.activeIndex)
                            active = true
                    }
                    Connections {
                        target: root.model.tabs
                        function onActiveIndexChanged() { tabLoader.showIfActive() }
                    }
                    sourceComponent: moduleViews[modelData] || featurePage
                    readonly property var moduleViews: ({ ManagementRoute: management, ReportsRoute: reports,
                                                          StocksRoute: stocks, SettingsRoute: settings })
                    Component {
                        id: featurePage
                        SectionPage {
                            url: RoutePages.pageUrl(tabLoader.modelData)
                            title: root.model.sectionTitle
                            scope: root.scope
                            snackbars: root.snackbars
                        }
                    }
                }
            }
        }
    }

    Component {
        id: management
        ManagementView {
            state: root.subNavigation; scope: root.scope; snackbars: root.snackbars
            requestedSection: root.requestedSection
        }
    }
    Component {
        id: reports
        ReportsView {
            state: root.subNavigation; scope: root.scope; snackbars: root.snackbars
            requestedSection: root.requestedSection
        }
    }
    Component {
        id: stocks
        StocksView {
            state: root.subNavigation; scope: root.scope; snackbars: root.snackbars
            requestedSection: root.requestedSection
        }
    }
    Component {
        id: settings
        SettingsView {
            state: root.subNavigation; scope: root.scope; snackbars: root.snackbars
            requestedSection: root.requestedSection
        }
    }

    EmptyState {
        objectName: "noModules"
        anchors.fill: parent
        anchors.bottomMargin: downloadBanner.height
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

    UpdateDownloadBanner {
        id: downloadBanner
        anchors.bottom: parent.bottom
        width: parent.width
        updates: root.scope ? root.scope.updateNotifier : null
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

    BinaryDialog {
        id: signOutDialog
        objectName: "signOutDialog"
        title: L10n.t.sCerrarSesion
        message: L10n.t.sEstasSeguroDeCerrarSesion
        onNegative: close()
        onPositive: {
            close()
            root.model.logout()
        }
    }
    DialogFrame {
        id: openTurnDialog
        objectName: "openTurnDialog"
        title: L10n.t.sTurnoAbierto
        parent: Overlay.overlay
        DialogScrollableContent {
            width: parent.width
            parentMaxHeight: 200
            Text {
                width: parent.width
                text: L10n.t.sHayUnTurnoAbiertoQueDeseasHacer
                wrapMode: Text.Wrap
                color: BrixoTheme.onSurface
                font: BrixoTheme.bodyMedium
            }
        }
        actions: [
            BrixoButton {
                variant: BrixoButton.Ghost
                text: L10n.t.commonCancel
                onActivated: openTurnDialog.close()
            },
            BrixoButton {
                variant: BrixoButton.Ghost
                text: L10n.t.sCerrarSesion
                onActivated: {
                    openTurnDialog.close()
                    root.model.logout()
                }
            },
            BrixoPrimaryButton {
                text: L10n.t.sCerrarTurno
                onActivated: openTurnDialog.close()
            }
        ]
    }
    BinaryDialog {
        id: gateSignOutDialog
        objectName: "gateSignOutDialog"
        title: L10n.t.sCerrarSesion
        message: L10n.t.sEstasSeguroDeCerrarSesion
        onNegative: close()
        onPositive: {
            close()
            root.gate.logout()
        }
    }

    // The update checker's dialog: once per check for an available update, once per change into ready.
    Connections {
        target: root.scope ? root.scope.updateDialog : null
        function onShowDialog() { updateAvailableDialog.open() }
    }
    UpdateAvailableDialog {
        id: updateAvailableDialog
        updates: root.scope ? root.scope.updateNotifier : null
    }

    ConnectionGateOverlay {
        gate: root.gate
        onSignOutRequested: gateSignOutDialog.open()
    }
}
