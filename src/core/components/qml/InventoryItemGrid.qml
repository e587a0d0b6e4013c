import QtQuick
import QtQuick.Controls
import Brixo.Components

// Stock items as picture cards, in as many columns as the width allows, built as they scroll into view.
GridView {
    id: root

    property string tooltip: ""
    property bool canEdit: false
    property bool canDelete: false
    readonly property var layout: Geometry.itemGrid(width)

    signal tapped(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)

    leftMargin: 16
    // Each cell holds its card and the spacing after it: the last cell's spacing lies in the margin, so the
    // view fits every column (with the whole margin it fitted one column fewer).
    rightMargin: 16 - layout.spacing
    topMargin: 16
    bottomMargin: 16
    cellWidth: Math.floor((width - 32 + layout.spacing) / layout.columns)
    cellHeight: (cellWidth - layout.spacing) / layout.aspectRatio + layout.spacing
    clip: true

    delegate: Item {
        id: cell

        required property int index
        required property string name
        required property bool isProduct
        required property bool active
        required property real cardPrice
        required property url imageSource
        required property string stockChip
        required property bool lowStock

        width: root.cellWidth
        height: root.cellHeight

        InventoryItemCard {
            width: root.cellWidth - root.layout.spacing
            height: root.cellHeight - root.layout.spacing
            name: cell.name
            isProduct: cell.isProduct
            active: cell.active
            price: cell.cardPrice
            imageSource: cell.imageSource
            stockChip: cell.stockChip
            lowStock: cell.lowStock
            canEdit: root.canEdit
            canDelete: root.canDelete
            onTapped: root.tapped(cell.index)
            onEditRequested: root.editRequested(cell.index)
            onDeleteRequested: root.deleteRequested(cell.index)
            // Below the card, never over the search field and the category chips above the grid.
            ToolTip {
                objectName: "cardTooltip"
                y: parent.height + 4
                x: (parent.width - width) / 2
                delay: 600
                visible: root.tooltip !== "" && parent.hovered
                text: root.tooltip
            }
        }
    }
}
