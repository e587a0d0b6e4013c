import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// How the stock value splits between products (blue) and ingredients (orange), with their total.
Item {
    id: root

    required property ReportProviders providers
    readonly property var inventory: watch.value || ({})
    readonly property real productsValue: inventory.productsValue ?? 0
    readonly property real ingredientsValue: inventory.ingredientsValue ?? 0
    readonly property real total: productsValue + ingredientsValue

    implicitHeight: stateBox.shown ? 200 : 220

    ReportWatch {
        id: watch
        providers: root.providers
        name: "inventoryValuationProvider"
    }
    ReportStateBox {
        id: stateBox
        objectName: "inventoryDonutState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarInventario
        emptyText: L10n.t.sSinInventarioValorizado
        empty: root.total === 0
    }
    DonutChart {
        objectName: "inventoryDonut"
        anchors.fill: parent
        visible: !stateBox.shown
        total: root.total
        sections: [
            { label: L10n.t.sProductos, amount: root.productsValue, color: ReportRules.blue },
            { label: L10n.t.productIngredients, amount: root.ingredientsValue, color: ReportRules.orange }
        ]
        legendFooter: Component {
            Rectangle {
                implicitHeight: totalColumn.implicitHeight + 16
                radius: 8
                color: Qt.alpha(BrixoTheme.primaryContainer, 0.3)
                ColumnLayout {
                    id: totalColumn
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 2
                    Text {
                        text: L10n.t.sTotal
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 10
                        color: BrixoTheme.onSurfaceVariant
                    }
                    CurrencyText {
                        amount: root.total
                        prefix: "$"
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: BrixoTheme.primary
                    }
                }
            }
        }
    }
}
