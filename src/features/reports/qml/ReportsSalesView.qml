import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The sales tab: how sales evolve day by day and where they are heading, how customers pay, which
// products and customers lead, when and by whom sales are made, and how concentrated they are.
ReportViewFrame {
    id: root

    // The payment methods whose labels, icons and colours the tiles take; none shows the stored keys.
    property var paymentMethods: null

    ReportWatch { id: sales; providers: root.providers; name: "salesReportProvider" }
    SalesMethodTiles {
        id: methodLooks
        methods: root.paymentMethods
        byMethod: sales.value?.byMethod || ({})
    }

    // One tile per payment-method key of the sales, with the method's own icon when it is known.
    Instantiator {
        id: methodCards

        property list<Item> cards

        function collect() {
            const found = []
            for (let i = 0; i < count; ++i) {
                if (objectAt(i))
                    found.push(objectAt(i))
            }
            cards = found
        }

        model: methodLooks.tiles
        onObjectAdded: collect()
        onObjectRemoved: collect()
        delegate: KpiCard {
            id: card

            required property var modelData

            objectName: "methodTile"
            title: modelData.label
            value: modelData.value
            icon: "payments"
            color: modelData.color
            iconWidget: modelData.iconCode !== 0 ? methodIcon : null

            Component {
                id: methodIcon
                BrixoIcon { code: card.modelData.iconCode; size: 24; color: card.color }
            }
        }
    }

    ReportBody {
        objectName: "salesBody"
        anchors.fill: parent
        watch: sales
        errorTitle: L10n.t.sErrorEnReporteDeVentas
        content: Component {
            ColumnLayout {
                spacing: 16

                ReportSectionHeader {
                    Layout.fillWidth: true
                    icon: "show_chart"
                    title: L10n.t.sEvolucionDeLasVentas
                    subtitle: L10n.t.sComoVarianTusVentasDiaADia
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sVentasDiarias
                    icon: "show_chart"
                    description: L10n.t.sCadaPuntoRepresentaUnDiaLaLineaTe
                    chart: Component {
                        ReportSalesTrendChart { providers: root.providers }
                    }
                }
                Repeater {
                    model: [
                        { days: 1, title: L10n.t.sProyeccionProximoDia, icon: "today",
                          description: L10n.t.sEstimaLasVentasDeMananaBasandoseEnLa },
                        { days: 7, title: L10n.t.sProyeccionProximaSemana, icon: "date_range",
                          description: L10n.t.sEstimaLasVentasDeLosProximos7Dias },
                        { days: 30, title: L10n.t.sProyeccionProximoMes, icon: "calendar_month",
                          description: L10n.t.sEstimaLasVentasDeLosProximos30Dias }
                    ]
                    delegate: ReportChartCard {
                        id: projectionCard
                        required property var modelData
                        Layout.fillWidth: true
                        title: modelData.title
                        icon: modelData.icon
                        description: modelData.description
                        chart: Component {
                            ProjectionChart {
                                objectName: "projection" + projectionCard.modelData.days
                                providers: root.providers
                                days: projectionCard.modelData.days
                            }
                        }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "payments"
                    title: L10n.t.sComoPaganTusClientes
                    subtitle: L10n.t.sDistribucionDeLasVentasPorMetodoDePago
                }
                ResponsiveKpiGrid {
                    objectName: "paymentMethodTiles"
                    Layout.fillWidth: true
                    tiles: methodCards.cards
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sDistribucionPorMetodoDePago
                    icon: "pie_chart"
                    description: L10n.t.sMuestraQuePorcentajeDeTusVentasSeCobra
                    chart: Component {
                        PaymentMethodDonut { watch: sales; looks: methodLooks }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "star"
                    title: L10n.t.sProductosMasVendidos
                    subtitle: L10n.t.sTusProductosEstrellaDelPeriodo
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sTopProductos
                    icon: "bar_chart"
                    description: L10n.t.sRankingDeLosProductosQueMasVendisteLas
                    chart: Component {
                        TopProductsBarChart { providers: root.providers }
                    }
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "emoji_events"
                    title: L10n.t.sMejoresClientes
                    subtitle: L10n.t.sTusClientesMasFrecuentesYQueMasCompran
                }
                TopCustomersList {
                    Layout.fillWidth: true
                    providers: root.providers
                }
                CustomerStatsCard {
                    Layout.fillWidth: true
                    providers: root.providers
                }
                ReportSectionHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    icon: "calendar_today"
                    title: L10n.t.sPatronesDeVenta
                    subtitle: L10n.t.sDescubreCuandoYQuienVendeMas
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sVentasPorDiaDeLaSemana
                    icon: "calendar_view_week"
                    description: L10n.t.sMuestraQueDiasDeLaSemanaVendesMas
                    chart: Component {
                        WeekdayBarChart { providers: root.providers }
                    }
                }
                ReportChartCard {
                    Layout.fillWidth: true
                    title: L10n.t.sVentasPorVendedor
                    icon: "people"
                    description: L10n.t.sComparaLasVentasDeCadaVendedorEnEl
                    chart: Component {
                        SalesByTurnChart { providers: root.providers }
                    }
                }
                ConcentrationCard {
                    objectName: "salesConcentration"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    providers: root.providers
                }
            }
        }
    }
}
