pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Tickets

// The count, the drag hint and one tile per element in print order. A drag starts only at a tile's handle;
// the tiles make way while it moves, and the drop reorders the stored layout. Embedded, the list stands at
// its full height in the page's own scrolling.
ColumnLayout {
    id: root

    required property TicketSettingsModel settings
    property bool embedded: false

    // After the drag's own handlers: the reorder rebuilds the tiles.
    function drop(from, to) {
        settings.moveFromView(from, to)
    }

    objectName: "elementsList"
    spacing: 8
    implicitHeight: header.implicitHeight + 8 + (embedded ? tiles.implicitHeight : 0)

    RowLayout {
        id: header
        Layout.fillWidth: true
        Label {
            objectName: "elementsCount"
            text: root.settings.countText
            font: BrixoTheme.labelMedium
            color: BrixoTheme.onSurface
        }
        Item { Layout.fillWidth: true }
        Label {
            text: L10n.t.sArrastraParaReordenar
            font: BrixoTheme.labelMedium
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Flickable {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: !root.embedded
        Layout.preferredHeight: root.embedded ? tiles.implicitHeight : -1
        contentWidth: width
        contentHeight: tiles.implicitHeight
        interactive: !root.embedded
        clip: !root.embedded
        ScrollBar.vertical: ScrollBar { visible: !root.embedded }

        Column {
            id: tiles
            width: scroller.width

            Repeater {
                model: DelegateModel {
                    id: visual
                    model: root.settings.elements
                    delegate: DropArea {
                        id: slot

                        required property string elementName
                        required property string label
                        required property string iconName
                        required property bool elementEnabled
                        required property bool switchable
                        required property bool isTaxes
                        required property int index
                        readonly property int visualIndex: DelegateModel.itemsIndex

                        width: tiles.width
                        height: tile.implicitHeight + 8
                        onEntered: drag => {
                            const from = (drag.source as TicketElementTile).visualIndex
                            if (from !== slot.visualIndex)
                                visual.items.move(from, slot.visualIndex)
                        }

                        TicketElementTile {
                            id: tile
                            property int visualIndex: slot.visualIndex
                            property int startIndex: -1

                            objectName: "elementTile_" + slot.elementName
                            width: slot.width
                            anchors.top: slot.top
                            anchors.horizontalCenter: slot.horizontalCenter
                            settings: root.settings
                            elementName: slot.elementName
                            label: slot.label
                            iconName: slot.iconName
                            elementEnabled: slot.elementEnabled
                            switchable: slot.switchable
                            isTaxes: slot.isTaxes
                            dragTarget: tile
                            z: lift
                            Drag.active: dragging
                            Drag.source: tile
                            Drag.hotSpot.x: width / 2
                            Drag.hotSpot.y: height / 2

                            onDragStarted: startIndex = slot.index
                            onDragEnded: {
                                const from = startIndex
                                startIndex = -1
                                if (from >= 0 && from !== visualIndex)
                                    Qt.callLater(root.drop, from, visualIndex)
                            }

                            states: State {
                                when: tile.dragging
                                ParentChange { target: tile; parent: scroller.contentItem }
                                AnchorChanges {
                                    target: tile
                                    anchors.top: undefined
                                    anchors.horizontalCenter: undefined
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
