import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Theme

// The toggle of a filter panel, with a badge of how many filters beyond the dates are in force. From 600 px
// of window a chip with a text, below an icon button with a tooltip.
AbstractButton {
    id: toggle

    property bool expanded: false
    property int count: 0
    readonly property bool chip: Geometry.filterToggleIsChip(Window.width)

    implicitHeight: 40
    implicitWidth: chip ? chipRow.implicitWidth + 24 : 40
    ToolTip.visible: !chip && hovered
    ToolTip.text: expanded ? "Ocultar filtros" : "Mostrar filtros"
    Accessible.name: ToolTip.text

    background: Rectangle {
        radius: toggle.chip ? 8 : 20
        color: toggle.count > 0 ? Qt.alpha(BrixoTheme.primaryContainer, 0.3) : "transparent"
        border.width: toggle.chip ? 1 : 0
        border.color: BrixoTheme.outlineVariant
    }
    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Item {
                width: 24
                height: 24
                NamedIcon {
                    anchors.centerIn: parent
                    name: toggle.expanded ? "expand_less" : "tune"
                    size: 20
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    objectName: "filterBadge"
                    visible: toggle.count > 0
                    anchors { right: parent.right; top: parent.top; rightMargin: -6; topMargin: -4 }
                    width: 16
                    height: 16
                    radius: 8
                    color: BrixoTheme.error
                    Text {
                        anchors.centerIn: parent
                        text: toggle.count
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.onError
                    }
                }
            }
            Text {
                objectName: "filterToggleText"
                visible: toggle.chip
                anchors.verticalCenter: parent.verticalCenter
                text: toggle.expanded ? "Ocultar" : "Filtros"
                font: BrixoTheme.labelLarge
                color: BrixoTheme.onSurface
            }
        }
    }
}
