import QtQuick
import QtQuick.Layouts
import Brixo.Components

// Indicator tiles in rows: one row from 1024, rows of 3 from 600, else rows of 2; a short last row
// shares the whole width. A screen with rows of its own sets rowSizes; slots beyond the tiles stay empty.
Item {
    id: root

    property list<Item> tiles
    property var rowSizes: Geometry.kpiRowSizes(tiles.length, width)

    implicitHeight: rows.implicitHeight

    function firstIndexOf(row) {
        let first = 0
        for (let i = 0; i < row; ++i)
            first += rowSizes[i]
        return first
    }

    ColumnLayout {
        id: rows
        width: root.width
        spacing: 12

        Repeater {
            model: root.rowSizes.length

            delegate: RowLayout {
                id: tileRow

                required property int index

                Layout.fillWidth: true
                spacing: 12

                Repeater {
                    model: root.rowSizes[tileRow.index]

                    delegate: Item {
                        id: slot

                        required property int index
                        readonly property Item tile: root.tiles[root.firstIndexOf(tileRow.index) + index]

                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: tile ? tile.implicitHeight : 0
                        Component.onCompleted: if (tile) { tile.parent = slot; tile.width = Qt.binding(() => slot.width) }
                    }
                }
            }
        }
    }
}
