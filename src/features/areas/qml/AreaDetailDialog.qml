import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// An area's details: its header on its colour, the id, name, status and description.
DialogFrame {
    id: root

    property var area: ({})
    readonly property color tint: area.hasColor ? Qt.rgba(((area.colorValue >> 16) & 255) / 255,
                                                          ((area.colorValue >> 8) & 255) / 255,
                                                          (area.colorValue & 255) / 255, 1)
                                                : BrixoTheme.primary

    signal editRequested(var area)

    function show(shown) {
        area = shown
        open()
    }

    objectName: "areaDetailDialog"
    sizeClass: Geometry.Small
    title: area.name ?? ""
    subtitle: L10n.t.sDetalleDelArea

    DialogScrollableContent {
        Layout.fillWidth: true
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
                        BrixoIcon { anchors.centerIn: parent; code: root.area.iconCode ?? 0; color: root.tint }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: root.area.name ?? ""
                        elide: Text.ElideRight
                        font.weight: Font.DemiBold
                    }
                }
            }
            RowLayout {
                NamedIcon { name: "tag"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: "ID"; color: BrixoTheme.onSurfaceVariant }
                Item { Layout.fillWidth: true }
                CopyableId { identifier: root.area.id ?? "" }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            RowLayout {
                NamedIcon { name: "label"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: L10n.t.sNombre2; color: BrixoTheme.onSurfaceVariant }
                Item { Layout.fillWidth: true }
                Label { text: root.area.name ?? "" }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            RowLayout {
                NamedIcon { name: "toggle_on"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: L10n.t.productStatus; color: BrixoTheme.onSurfaceVariant }
                Item { Layout.fillWidth: true }
                Rectangle {
                    radius: 8
                    color: root.area.active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                    implicitWidth: badge.implicitWidth + 16
                    implicitHeight: badge.implicitHeight + 8
                    RowLayout {
                        id: badge
                        anchors.centerIn: parent
                        spacing: 4
                        NamedIcon {
                            name: root.area.active ? "check_circle" : "pause_circle"
                            size: 16
                            color: root.area.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                        }
                        Label {
                            text: root.area.active ? "Activa" : "Inactiva"
                            font.weight: Font.DemiBold
                            color: root.area.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            RowLayout {
                NamedIcon { name: "description"; size: 20; color: BrixoTheme.onSurfaceVariant }
                Label { text: L10n.t.productDescriptionLabel; color: BrixoTheme.onSurfaceVariant }
                Item { Layout.fillWidth: true }
                Label {
                    Layout.maximumWidth: 220
                    wrapMode: Text.WordWrap
                    text: (root.area.description ?? "") !== "" ? root.area.description : L10n.t.sSinDescripcion
                }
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
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                const shown = root.area
                root.finish(undefined)
                root.editRequested(shown)
            }
        }
    ]
}
