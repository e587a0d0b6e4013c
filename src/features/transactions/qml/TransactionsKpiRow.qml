import QtQuick
import Brixo.Components
import Brixo.Theme

// The summary's cards: total, count, average ticket and one per payment method, in rows by width. A row
// with more slots than cards left ends in an empty space of a card's width.
Item {
    id: root

    // Each {title, amount, value, iconName, iconCode, color}.
    property var cards: []
    readonly property var rowSizes: Geometry.transactionKpiRowSizes(cards.length, width)

    function firstIndexOf(row) {
        let first = 0
        for (let i = 0; i < row; ++i)
            first += rowSizes[i]
        return first
    }

    objectName: "transactionsKpiRow"
    implicitHeight: rows.implicitHeight

    Column {
        id: rows
        width: root.width
        spacing: 12
        Repeater {
            model: root.rowSizes.length
            delegate: Row {
                id: cardRow
                required property int index
                readonly property int slots: root.rowSizes[index]
                readonly property real slotWidth: (root.width - 12 * (slots - 1)) / slots
                spacing: 12
                Repeater {
                    model: Math.max(0, Math.min(cardRow.slots, root.cards.length - root.firstIndexOf(cardRow.index)))
                    delegate: KpiCard {
                        id: tile
                        required property int index
                        readonly property var card: root.cards[root.firstIndexOf(cardRow.index) + index]
                        objectName: "transactionsKpiCard"
                        width: cardRow.slotWidth
                        title: card.title
                        value: card.value
                        amount: card.amount
                        icon: card.iconName
                        color: card.color !== undefined ? card.color : "transparent"
                        iconWidget: card.iconCode !== undefined ? methodIcon : null
                        Component {
                            id: methodIcon
                            BrixoIcon { code: tile.card.iconCode; size: 24; color: tile.card.color }
                        }
                    }
                }
            }
        }
    }
}
