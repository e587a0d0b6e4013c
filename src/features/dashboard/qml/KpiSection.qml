import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Dashboard
import Brixo.L10n

// The key-figure cards of today: in one row when wide, else in rows of two; a loader while today's figures
// or the payment methods load, the error placeholder when either fails.
Item {
    id: root

    required property DashboardModel dashboard
    property bool wide: false
    readonly property var cards: dashboard.cards
    readonly property string error: dashboard.kpisError !== "" ? dashboard.kpisError : dashboard.methodsError

    implicitHeight: dashboard.kpisLoading ? 120 : error !== "" ? errorState.implicitHeight : cardFlow.implicitHeight

    BusyIndicator {
        objectName: "kpisLoading"
        anchors.centerIn: parent
        visible: root.dashboard.kpisLoading
        running: visible
        width: 48
        height: 48
    }

    ErrorState {
        id: errorState
        objectName: "kpisError"
        width: parent.width
        visible: !root.dashboard.kpisLoading && root.error !== ""
        title: root.dashboard.kpisError !== "" ? L10n.t.sErrorAlCargarElPanel : L10n.t.sErrorAlCargarMetodosDePago
        message: root.error
    }

    Flow {
        id: cardFlow
        objectName: "kpiCards"
        width: parent.width
        visible: !root.dashboard.kpisLoading && root.error === ""
        spacing: 12
        readonly property int perRow: root.wide ? Math.max(root.cards.length, 1) : 2
        readonly property real cardWidth: Math.floor((width - spacing * (perRow - 1)) / perRow)

        Repeater {
            model: root.cards
            delegate: KpiCard {
                id: kpi
                required property var modelData
                required property int index
                objectName: index === 0 ? "totalCard" : "methodCard_" + modelData.id
                width: cardFlow.cardWidth
                title: modelData.title
                value: modelData.value
                amount: modelData.amount
                icon: index === 0 ? "point_of_sale" : "payment"
                infoText: modelData.infoText
                iconWidget: index === 0 ? null : methodIcon
                chart: index === 0 ? salesChart : methodChart

                Component {
                    id: methodIcon
                    BrixoIcon { code: kpi.modelData.iconCode; size: 24; color: kpi.modelData.colorValue }
                }
                Component {
                    id: salesChart
                    SalesTrendChart { history: root.dashboard.salesHistory }
                }
                Component {
                    id: methodChart
                    PaymentTrendChart {
                        history: root.dashboard.methodHistories[kpi.modelData.id] || []
                        colorValue: kpi.modelData.colorValue
                    }
                }
            }
        }
    }
}
