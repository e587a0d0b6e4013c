pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A user's details: the name and the modules with access; from here another user's password is set.
DialogFrame {
    id: root

    property var user: ({})

    signal changePasswordRequested(string userId)

    function show(shown) {
        user = shown
        open()
    }

    objectName: "userDetailsDialog"
    sizeClass: Geometry.Small
    title: user.name ?? ""
    subtitle: L10n.t.sDetalleDelUsuario

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            RowLayout {
                spacing: 12
                UserAvatar {
                    name: root.user.name ?? ""
                    avatarPath: root.user.avatarPath ?? ""
                    diameter: 40
                }
                Label {
                    Layout.fillWidth: true
                    text: root.user.name ?? ""
                    elide: Text.ElideRight
                    font: BrixoTheme.titleMedium
                }
            }
            RowLayout {
                NamedIcon { name: "person"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: L10n.t.sUsuario; color: BrixoTheme.onSurfaceVariant }
                Item { Layout.fillWidth: true }
                Label { text: root.user.name ?? "" }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            RowLayout {
                NamedIcon { name: "apps"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: L10n.t.sModulosConAcceso; font: BrixoTheme.titleMedium }
            }
            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                spacing: 8
                Repeater {
                    model: root.user.moduleLabels || []
                    Rectangle {
                        required property string modelData
                        radius: 16
                        color: BrixoTheme.secondaryContainer
                        implicitWidth: chipText.implicitWidth + 24
                        implicitHeight: 32
                        Label {
                            id: chipText
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: BrixoTheme.onSecondaryContainer
                        }
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.sCambiarContrasena
            onActivated: root.changePasswordRequested(root.user.id)
        },
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        }
    ]
}
