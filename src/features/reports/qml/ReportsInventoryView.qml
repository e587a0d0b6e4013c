import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.Reports

// The inventory tab: the money held in stock, the stock table, how the value splits, and the products the
// range saw no sale of. The tiles follow the stock, not the range.
ReportViewFrame {
    id: root

    property SaveFileRequests saveFiles: null
    property SnackbarHost snackbars: null

    ReportWatch { id: valuation; providers: root.providers; name: "inventoryValuationProvider" }

    ReportBody {
        objectName: "inventoryBody"
        anchors.fill: parent
        watch: valuation
        errorTitle: L10n.t.sErrorEnValuacionDeInventario
        content: Component {
            ColumnLayout {
                readonly property var inventory: valuation.value

                spacing: 16

                ReportSectionHeader {
                    Layout.fillWidth: true
                    icon: "inventory"
                    title: L10n.t.sValorDeTuInventario
                    subtitle: L10n.t.sCuantoDineroTienesEnProductosEIngredientes
                }
                ResponsiveKpiGrid {
                    Layout.fillWidth: true
                    tiles: [
                        KpiCard {
                            objectName: "kpiProductsValue"
                            title: L10n.t.sProductos
                            value: ReportRules.money(inventory.productsValue)
                            icon: "inventory_2"
                        },
                        KpiCard {
                            objectName: "kpiIngredientsValue"
                            title: L10n.t.productIngredients
                            value: ReportRules.money(inventory.ingredientsValue)
                            icon: "restaurant"
                        },
                        KpiCard {
                            objectName: "kpiStockValue"
                            title: L10n.t.sValorTotal
                            value: ReportRules.money(inventory.totalValue)
                            icon: "warehouse"
                        }
                    ]
                }
                InventoryStockTable {
                    objectName: "inventoryStockTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    providers: root.providers
                    saveFiles: root.saveFiles
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    title: L10n.t.sComposicionDelInventario
                    icon: "pie_chart"
                    description: L10n.t.sMuestraComoSeReparteElValorDeTu
                    chart: Component {
                        InventoryDonut { providers: root.providers }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    icon: "warning_amber"
                    title: L10n.t.sProductosSinVentas
                    subtitle: L10n.t.sInventarioQueNoSeHaMovidoEnEl
                }
                DeadStockList {
                    objectName: "deadStock"
                    Layout.fillWidth: true
                    providers: root.providers
                }
            }
        }
    }
}
