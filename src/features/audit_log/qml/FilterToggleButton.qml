import QtQuick
import QtQuick.Controls
import Brixo.AuditLog
import Brixo.Components
import Brixo.Theme

// Opens and closes the filter panel: a chip "Filtros" / "Ocultar" on windows from 600 wide, an icon button
// with a tooltip on narrower ones; a badge counts the extra filters set.
AbstractButton {
    id: root

    property bool expanded: false
    property int count: 0
    readonly property bool chip: AuditLogLayout.toggleIsChip(Window.width)

    implicitHeight: 40
    implicitWidth: chip ? chipRow.implicitWidth + 24 : 40
    ToolTip.visible: !chip && hovered
    ToolTip.text: expanded ? "Ocultar filtros" : "Mostrar filtros"

    background: Rectangle {
        objectName: "filterToggleBackground"
        radius: root.chip ? 8 : 20
        color: root.count > 0 ? Qt.alpha(BrixoTheme.primaryContainer, 0.3) : "transparent"
        border.width: root.chip ? 1 : 0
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
                    name: root.expanded ? "expand_less" : "filter_list"
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    objectName: "filterBadge"
                    visible: root.count > 0
                    anchors { right: parent.right; top: parent.top; rightMargin: -6; topMargin: -4 }
                    width: 16
                    height: 16
                    radius: 8
                    color: BrixoTheme.error
                    Text {
                        anchors.centerIn: parent
                        text: root.count
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.onError
                    }
                }
            }
            Text {
                objectName: "filterToggleLabel"
                visible: root.chip
                anchors.verticalCenter: parent.verticalCenter
                text: root.expanded ? "Ocultar" : "Filtros"
                font: BrixoTheme.labelLarge
                color: BrixoTheme.onSurface
            }
        }
    }
}
