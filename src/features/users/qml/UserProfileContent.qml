import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// The signed-in user's profile: who they are, what they may open, the avatar choice and the own-password
// dialog, laid out for the width it gets (compact below 600, two columns from 1024).
Item {
    id: root

    // The signed-in user ({id, name, moduleLabels, avatarPath}), or null while nobody is signed in.
    property var user: null
    property bool loading: false
    property string error: ""
    property var commands: null
    property AvatarChooser chooser: null
    property SnackbarHost snackbars: null
    readonly property var rules: ProfileGeometry.layout(width)

    signal avatarChanged(string fileName)

    implicitHeight: content.implicitHeight + 2 * rules.margin

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.loading
        running: root.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !root.loading && root.error !== ""
        title: L10n.t.sErrorAlCargarPerfil
        message: root.error
    }
    EmptyState {
        anchors.fill: parent
        visible: !root.loading && root.error === "" && !root.user
        iconName: "person_off"
        title: L10n.t.sNoHaySesionActiva
        message: L10n.t.sIniciaSesionParaVerTuPerfil
    }

    Connections {
        target: root.chooser
        function onSaved(message, fileName) {
            root.avatarChanged(fileName)
            if (root.snackbars) root.snackbars.show(message, SnackbarHost.Success)
        }
        function onFailed(message) { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }
    FileDialog {
        id: picker
        nameFilters: root.chooser ? root.chooser.nameFilters : []
        onAccepted: if (root.chooser) root.chooser.choose(root.user.id, selectedFile)
    }
    OwnPasswordDialog {
        id: ownPassword
        commands: root.commands
        snackbars: root.snackbars
    }

    Component {
        id: modules
        ProfileSection {
            compact: root.rules.compact
            title: L10n.t.sModulosAsignados
            iconName: "apps"
            Label {
                visible: (root.user?.moduleLabels || []).length === 0
                text: L10n.t.sSinModulosAsignados
                color: BrixoTheme.onSurfaceVariant
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: root.user?.moduleLabels || []
                    Rectangle {
                        required property string modelData
                        radius: 16
                        color: BrixoTheme.secondaryContainer
                        implicitWidth: chip.implicitWidth + 24
                        implicitHeight: 32
                        Label { id: chip; anchors.centerIn: parent; text: parent.modelData }
                    }
                }
            }
        }
    }

    RowLayout {
        id: content
        visible: !root.loading && root.error === "" && !!root.user
        anchors.fill: parent
        anchors.margins: root.rules.margin
        spacing: root.rules.gap

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            spacing: root.rules.gap

            ProfileSection {
                compact: root.rules.compact
                title: L10n.t.commonInfo
                iconName: "person"
                UserAvatar {
                    objectName: "profileAvatar"
                    Layout.alignment: Qt.AlignHCenter
                    name: root.user?.name ?? ""
                    avatarPath: root.user?.avatarPath ?? ""
                    diameter: root.rules.compact ? 72 : 96
                    bordered: true
                    TapHandler { onTapped: picker.open() }
                    Rectangle {
                        readonly property real size: root.rules.compact ? 26 : 32
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        width: size
                        height: size
                        radius: size / 2
                        color: BrixoTheme.primary
                        NamedIcon {
                            anchors.centerIn: parent
                            name: "photo_camera"
                            size: parent.size / 2
                            color: BrixoTheme.onPrimary
                        }
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.user?.name ?? ""
                    font: root.rules.compact ? BrixoTheme.titleLarge : BrixoTheme.headlineMedium
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.t.sArg0Modulos((root.user?.moduleLabels || []).length)
                    color: BrixoTheme.onSurfaceVariant
                }
                RowLayout {
                    NamedIcon { name: "person"; size: 20; color: BrixoTheme.onSurfaceVariant }
                    ColumnLayout {
                        spacing: 0
                        Label { text: L10n.t.sUsuario; font: BrixoTheme.labelSmall; color: BrixoTheme.onSurfaceVariant }
                        Label { text: root.user?.name ?? "" }
                    }
                }
            }
            Loader {
                Layout.fillWidth: true
                active: root.rules.columns === 1
                visible: active
                sourceComponent: modules
            }
            ProfileSection {
                compact: root.rules.compact
                title: L10n.t.sSeguridad
                iconName: "lock"
                ItemDelegate {
                    objectName: "changeOwnPassword"
                    Accessible.name: L10n.t.sCambiarContrasena
                    Layout.fillWidth: true
                    onClicked: ownPassword.show(root.user.id)
                    contentItem: RowLayout {
                        NamedIcon { name: "lock_reset"; size: 22; color: BrixoTheme.primary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label { text: L10n.t.sCambiarContrasena }
                            Label {
                                Layout.fillWidth: true
                                text: L10n.t.sVerificaTuContrasenaActualEIngresaLaNueva
                                wrapMode: Text.WordWrap
                                color: BrixoTheme.onSurfaceVariant
                            }
                        }
                        NamedIcon { name: "chevron_right"; size: 22; color: BrixoTheme.onSurfaceVariant }
                    }
                }
            }
        }
        Loader {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            active: root.rules.columns === 2
            visible: active
            sourceComponent: modules
        }
    }
}
