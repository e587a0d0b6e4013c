import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The finance tab: what came in, what it cost and what is left, how daily revenue compares with the costs,
// where the expense money goes and what customers returned.
ReportViewFrame {
    id: root

    ReportWatch { id: profit; providers: root.providers; name: "profitReportProvider" }

    ReportBody {
        objectName: "financeBody"
        anchors.fill: parent
        watch: profit
        errorTitle: L10n.t.sErrorEnReporteDeGanancias
        content: Component {
            ColumnLayout {
                id: content

                readonly property var report: profit.value
                readonly property real margin: ReportRules.margin(report.profit, report.revenue)

                spacing: 16

                ReportSectionHeader {
                    Layout.fillWidth: true
                    icon: "savings"
                    title: L10n.t.sGananciasYCostos
                    subtitle: L10n.t.sCuantoEntraCuantoSaleYCuantoQueda
                }
                ResponsiveKpiGrid {
                    objectName: "financeTiles"
                    Layout.fillWidth: true
                    tiles: [
                        KpiCard {
                            objectName: "kpiRevenue"
                            title: L10n.t.sIngresos
                            value: ReportRules.money(content.report.revenue)
                            icon: "attach_money"
                            color: ReportRules.green
                        },
                        KpiCard {
                            objectName: "kpiCost"
                            title: L10n.t.sCostos
                            value: ReportRules.money(content.report.cost)
                            icon: "money_off"
                            color: ReportRules.red
                        },
                        KpiCard {
                            objectName: "kpiFinanceProfit"
                            // Before expenses, as the profit chart below counts it; the break-even chart
                            // takes the expenses off.
                            title: L10n.t.sGananciaBruta
                            value: ReportRules.money(content.report.profit)
                            icon: "savings"
                            color: content.report.profit >= 0 ? ReportRules.green : ReportRules.red
                        },
                        KpiCard {
                            objectName: "kpiFinanceMargin"
                            title: L10n.t.sMargenBruto
                            value: ReportRules.percent(content.margin)
                            icon: "percent"
                            color: content.margin >= 0 ? ReportRules.green : ReportRules.red
                        }
                    ]
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sIngresosVsCostosVsGanancia
                    icon: "compare_arrows"
                    description: L10n.t.sComparaTresCosasPorDiaNIngresosVerde
                    chart: Component {
                        ProfitTrendChart { objectName: "profitTrend"; providers: root.providers }
                    }
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sPuntoDeEquilibrio
                    icon: "balance"
                    description: L10n.t.sElPuntoDeEquilibrioEsCuandoTusVentas
                    chart: Component {
                        BreakEvenChart { objectName: "breakEven"; providers: root.providers }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "category"
                    title: L10n.t.sGastosPorCategoria
                    subtitle: L10n.t.sEnQueSeVaElDineroDeTu
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sDistribucionDeGastos
                    icon: "category"
                    description: L10n.t.sMuestraCuantoGastasteEnCadaCategoriaAlquilerServicios
                    chart: Component {
                        ExpensesByCategoryChart { objectName: "expensesChart"; providers: root.providers }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "undo"
                    title: L10n.t.sDevoluciones
                    subtitle: L10n.t.sProductosQueLosClientesDevolvieron
                }
                ReturnsSummaryCard {
                    objectName: "returnsCard"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    providers: root.providers
                }
            }
        }
    }
}
