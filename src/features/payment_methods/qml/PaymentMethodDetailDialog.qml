import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A payment method's details: its header on its colour, then the id, name, status, type and receipt rows;
// a built-in method offers no edit.
DialogFrame {
    id: root

    property var method: ({})
    readonly property color tint: Qt.rgba(((method.colorValue >> 16) & 255) / 255,
                                          ((method.colorValue >> 8) & 255) / 255, (method.colorValue & 255) / 255, 1)

    signal editRequested(var method)

    function show(shown) {
        method = shown
        open()
    }

    objectName: "methodDetailDialog"
    sizeClass: Geometry.Small
    title: method.label ?? ""
    subtitle: L10n.t.sDetalleDelMetodoDePago

    component Pill: Rectangle {
        id: pill
        property string iconName: ""
        property string text: ""
        property color fill: BrixoTheme.surfaceContainerHighest
        property color ink: BrixoTheme.onSurfaceVariant
        radius: 8
        color: fill
        implicitWidth: pillRow.implicitWidth + 16
        implicitHeight: pillRow.implicitHeight + 8
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            NamedIcon { name: pill.iconName; size: 16; color: pill.ink }
            Label { text: pill.text; font.weight: Font.DemiBold; color: pill.ink }
        }
    }

    // The frame's body is a Column: the width is set, not laid out.
    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 72
                radius: 12
                color: Qt.alpha(root.tint, 0.06)
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Qt.alpha(root.tint, 0.15)
                        BrixoIcon { anchors.centerIn: parent; code: root.method.iconCode ?? 0; size: 20; color: root.tint }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: root.method.label ?? ""
                        elide: Text.ElideRight
                        font.weight: Font.Bold
                        color: BrixoTheme.onSurface
                    }
                }
            }
            DetailRow {
                Layout.fillWidth: true
                iconName: "tag"
                label: "ID"
                valueComponent: Component { CopyableId { identifier: root.method.id ?? "" } }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                Layout.fillWidth: true
                iconName: "label"
                label: L10n.t.sNombre2
                value: root.method.label ?? ""
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                Layout.fillWidth: true
                iconName: "toggle_on"
                label: L10n.t.productStatus
                valueComponent: Component {
                    Pill {
                        objectName: "methodStatusPill"
                        iconName: root.method.active ? "check_circle" : "pause_circle"
                        text: root.method.active ? "Activo" : "Inactivo"
                        fill: root.method.active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                        ink: root.method.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                Layout.fillWidth: true
                iconName: "category"
                label: L10n.t.sTipo
                // One component for both kinds, so the row's value slot never switches while shown.
                valueComponent: Component {
                    Item {
                        implicitWidth: root.method.isBuiltIn ? preset.implicitWidth : custom.implicitWidth
                        implicitHeight: Math.max(preset.implicitHeight, custom.implicitHeight)
                        Pill {
                            id: preset
                            anchors.right: parent.right
                            visible: root.method.isBuiltIn ?? false
                            iconName: "lock"
                            text: L10n.t.sPredefinido
                            fill: BrixoTheme.secondaryContainer
                            ink: BrixoTheme.onSecondaryContainer
                        }
                        Label {
                            id: custom
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !(root.method.isBuiltIn ?? false)
                            text: L10n.t.sPersonalizado
                            font.weight: Font.Bold
                            color: BrixoTheme.onSurface
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                Layout.fillWidth: true
                iconName: root.method.requiresEvidence ? "receipt_long" : "receipt"
                label: L10n.t.sComprobante
                value: root.method.requiresEvidence ? "Requerido" : L10n.t.sNoRequerido
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        },
        BrixoPrimaryButton {
            objectName: "editMethodButton"
            visible: !(root.method.isBuiltIn ?? false)
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                const shown = root.method
                root.finish(undefined)
                root.editRequested(shown)
            }
        }
    ]
}
