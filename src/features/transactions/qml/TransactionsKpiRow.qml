pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The summary's cards: total, count, average ticket and one per payment method, in rows by width.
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

    ColumnLayout {
        id: rows
        width: root.width
        spacing: 12
        Repeater {
            model: root.rowSizes.length
            delegate: RowLayout {
                id: cardRow
                required property int index
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: root.rowSizes[cardRow.index]
                    delegate: Item {
                        id: slot
                        required property int index
                        readonly property var card: root.cards[root.firstIndexOf(cardRow.index) + index]
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: tile.visible ? tile.implicitHeight : 0
                        KpiCard {
                            id: tile
                            objectName: "transactionsKpiCard"
                            visible: slot.card !== undefined
                            width: slot.width
                            title: slot.card ? slot.card.title : ""
                            value: slot.card ? slot.card.value : ""
                            amount: slot.card ? slot.card.amount : undefined
                            icon: slot.card ? slot.card.iconName : ""
                            color: slot.card && slot.card.color !== undefined ? slot.card.color : "transparent"
                            iconWidget: slot.card && slot.card.iconCode !== undefined ? methodIcon : null
                            Component {
                                id: methodIcon
                                BrixoIcon { code: slot.card.iconCode; size: 24; color: slot.card.color }
                            }
                        }
                    }
                }
            }
        }
    }
}
