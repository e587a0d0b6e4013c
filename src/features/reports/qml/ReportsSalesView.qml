import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The sales tab: how sales evolve day by day and how customers pay.
ReportViewFrame {
    id: root

    // The payment methods whose labels, icons and colours the tiles take; none shows the stored keys.
    property var paymentMethods: null

    ReportWatch { id: sales; providers: root.providers; name: "salesReportProvider" }
    SalesMethodTiles {
        id: methodLooks
        methods: root.paymentMethods
        byMethod: sales.value?.byMethod ?? ({})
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
                    Layout.bottomMargin: 8
                    title: L10n.t.sDistribucionPorMetodoDePago
                    icon: "pie_chart"
                    description: L10n.t.sMuestraQuePorcentajeDeTusVentasSeCobra
                    chart: Component {
                        PaymentMethodDonut { watch: sales; looks: methodLooks }
                    }
                }
            }
        }
    }
}
