import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The summary tab: the key figures of the range, whether the business makes a profit, and its growth.
// It waits for the sales, then the profit, then the inventory value, each failing under its own title.
ReportViewFrame {
    id: root

    ReportWatch { id: sales; providers: root.providers; name: "salesReportProvider" }
    ReportWatch { id: profit; providers: root.providers; name: "profitReportProvider" }
    ReportWatch { id: valuation; providers: root.providers; name: "inventoryValuationProvider" }

    ReportBody {
        objectName: "summaryBody"
        anchors.fill: parent
        // The first of the three stages that is not ready.
        watch: !sales.ready ? sales : !profit.ready ? profit : valuation
        errorTitle: watch === sales ? L10n.t.sErrorEnReporteDeVentas
                  : watch === profit ? L10n.t.sErrorEnReporteDeGanancias
                  : L10n.t.sErrorEnValuacionDeInventario
        content: Component {
            ColumnLayout {
                id: content

                readonly property var salesReport: sales.value
                readonly property var profitReport: profit.value
                readonly property var inventory: valuation.value
                readonly property real margin: ReportRules.margin(profitReport.profit, profitReport.revenue)
                readonly property bool profitable: profitReport.profit >= 0
                readonly property color profitColor: profitable ? ReportRules.green : ReportRules.red

                spacing: 16

                ReportSectionHeader {
                    Layout.fillWidth: true
                    icon: "dashboard"
                    title: L10n.t.sResumenGeneral
                    subtitle: L10n.t.sLosNumerosMasImportantesDeTuNegocioEn
                }
                ResponsiveKpiGrid {
                    Layout.fillWidth: true
                    tiles: [
                        KpiCard {
                            objectName: "kpiTotalSales"
                            title: L10n.t.sVentasTotales
                            value: ReportRules.money(content.salesReport.totalSales)
                            icon: "point_of_sale"
                            color: BrixoTheme.primary
                        },
                        KpiCard {
                            objectName: "kpiSalesCount"
                            title: L10n.t.sTransacciones
                            value: String(content.salesReport.salesCount)
                            icon: "receipt_long"
                        },
                        KpiCard {
                            objectName: "kpiAverageTicket"
                            title: L10n.t.sTicketPromedio
                            value: ReportRules.money(ReportRules.averageTicket(content.salesReport.totalSales,
                                                                               content.salesReport.salesCount))
                            icon: "trending_up"
                        },
                        KpiCard {
                            objectName: "kpiProfit"
                            title: L10n.t.sGanancia
                            value: ReportRules.money(content.profitReport.profit)
                            icon: "savings"
                            color: content.profitColor
                        },
                        KpiCard {
                            objectName: "kpiMargin"
                            title: L10n.t.sMargen
                            value: ReportRules.percent(content.margin)
                            icon: "percent"
                            color: content.margin >= 0 ? ReportRules.green : ReportRules.red
                        },
                        KpiCard {
                            objectName: "kpiInventoryValue"
                            title: L10n.t.sValorInventario
                            value: ReportRules.money(content.inventory.totalValue)
                            icon: "warehouse"
                            color: BrixoTheme.tertiary
                        }
                    ]
                }
                Rectangle {
                    objectName: "profitBanner"
                    readonly property color tone: content.profitColor
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 24
                    radius: 12
                    color: Qt.alpha(tone, 0.1)
                    border.width: 1
                    border.color: tone
                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        NamedIcon {
                            objectName: "profitBannerIcon"
                            name: content.profitable ? "check_circle" : "warning"
                            size: 24
                            color: content.profitColor
                        }
                        Text {
                            objectName: "profitBannerText"
                            Layout.fillWidth: true
                            text: content.profitable ? ReportRules.profitableBanner(content.margin)
                                                     : L10n.t.sTuNegocioOperaConPerdidaRevisaTusCostos
                            font.family: BrixoTheme.bodyLarge.family
                            font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                            font.weight: Font.DemiBold
                            color: content.profitColor
                            wrapMode: Text.Wrap
                        }
                    }
                }
                GrowthCard {
                    Layout.fillWidth: true
                    providers: root.providers
                }
            }
        }
    }
}
