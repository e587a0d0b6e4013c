import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

    function requestSignOut() {
        switch (model.signOutStep()) {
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
                text: "\u2630"
                ToolTip.text: L10n.t.sMenu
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
            ToolButton {
                objectName: "userMenuButton"
                visible: root.desktop || root.tabCount === 0
                text: root.model.userName + " \u25be"
                onClicked: userMenu.popup(0, height + 4)
                Menu {
                    id: userMenu
                    MenuItem { text: root.model.userName }
                    MenuItem { text: L10n.t.sManualDeUsuario }
                    MenuItem { text: L10n.t.sSoporte }
                    MenuSeparator {}
                    MenuItem {
                        objectName: "signOutItem"
                        text: L10n.t.sCerrarSesion
                        onTriggered: root.requestSignOut()
                    }
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: root.tabCount > 0

        Rectangle {
            objectName: "rootRail"
            visible: root.navigation === ShellLayout.Rail
            Layout.fillHeight: true
            Layout.preferredWidth: ShellLayout.railWidth()
            color: BrixoTheme.surfaceContainerLow
            Column {
                anchors.top: parent.top
                anchors.topMargin: 8
                width: parent.width
                spacing: 4
                Repeater {
                    model: root.model.tabLabels
                    delegate: ItemDelegate {
                        required property int index
                        required property string modelData
                        readonly property bool greyed: index === root.model.posIndex && !root.model.turnOpen
                        width: parent.width
                        height: 56
                        highlighted: index === root.model.tabs.activeIndex
                        contentItem: Text {
                            text: parent.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: parent.highlighted ? Font.DemiBold : Font.Medium
                            color: parent.greyed ? Qt.alpha(BrixoTheme.onSurface, 0.38)
                                 : parent.highlighted ? BrixoTheme.primary : BrixoTheme.navigationInactive
                        }
                        background: Rectangle {
                            anchors.fill: parent
                            anchors.margins: 8
                            radius: 16
                            color: parent.highlighted ? BrixoTheme.primaryContainer : "transparent"
                            opacity: 0.3
                        }
                        onClicked: root.model.selectFromRail(index)
                    }
                }
            }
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

    ColumnLayout {
        objectName: "noModules"
        anchors.centerIn: parent
        visible: root.tabCount === 0
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.t.sNoTienesAccesoANingunModulo
            font: BrixoTheme.titleLarge
            color: BrixoTheme.onSurface
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.t.sContactaAlAdministradorParaQueTeAsignePermisos
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.t.sCerrarSesion
            onClicked: root.model.logout()
        }
    }

    footer: Rectangle {
        objectName: "bottomBar"
        visible: root.navigation === ShellLayout.BottomBar
        height: visible ? 80 : 0
        color: BrixoTheme.surfaceContainer
        Behavior on color { ColorAnimation { duration: 200 } }
        Row {
            anchors.fill: parent
            Repeater {
                model: root.model.tabLabels
                delegate: ItemDelegate {
                    required property int index
                    required property string modelData
                    width: parent.width / Math.max(1, root.tabCount)
                    height: parent.height
                    enabled: !(index === root.model.posIndex && !root.model.turnOpen)
                    highlighted: index === root.model.tabs.activeIndex
                    contentItem: Text {
                        text: parent.modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.weight: parent.highlighted ? Font.DemiBold : Font.Medium
                        color: !parent.enabled ? Qt.alpha(BrixoTheme.onSurface, 0.38)
                             : parent.highlighted ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                    }
                    background: Rectangle {
                        anchors.centerIn: parent
                        width: 56
                        height: 32
                        radius: 16
                        color: parent.highlighted ? BrixoTheme.primaryContainer : "transparent"
                    }
                    onClicked: root.model.selectFromBar(index)
                }
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "mobileDrawer"
        interactive: root.hasDrawer
        width: Math.min(root.width * 0.85, 320)
        height: root.height
        background: Rectangle { color: BrixoTheme.surface }
        ColumnLayout {
            anchors.fill: parent
            spacing: 4
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                gradient: Gradient {
                    orientation: Gradient.Vertical
                    GradientStop { position: 0; color: BrixoTheme.primaryContainer }
                    GradientStop { position: 1; color: BrixoTheme.primary }
                }
                Column {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 16
                    Label {
                        text: root.model.userName
                        font: BrixoTheme.titleMedium
                        color: BrixoTheme.onPrimaryContainer
                    }
                    ClockText {}
                }
            }
            ItemDelegate {
                Layout.fillWidth: true
                text: root.model.turnOpen ? L10n.t.sTocaParaCerrarTurno : L10n.t.sTocaParaAbrirTurno
            }
            ItemDelegate { Layout.fillWidth: true; text: L10n.t.sMiPerfil }
            ItemDelegate { Layout.fillWidth: true; text: L10n.t.sManualDeUsuario }
            ItemDelegate { Layout.fillWidth: true; text: L10n.t.sSoporte }
            Item { Layout.fillHeight: true }
            ItemDelegate {
                Layout.fillWidth: true
                text: L10n.t.sCerrarSesion
                palette.text: BrixoTheme.error
                onClicked: root.requestSignOut()
            }
        }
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
