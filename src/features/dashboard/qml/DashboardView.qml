import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Dashboard

// Today's key figures, then the exchange rates, the stock alerts and today's best sellers: side by side
// from 1024 px of the dashboard's own width, one under the other below.
Item {
    id: root

    property alias providers: dashboard.providers
    property alias paymentMethods: dashboard.paymentMethods
    readonly property alias dashboard: dashboard
    readonly property bool wide: width >= 1024

    DashboardModel {
        id: dashboard
        // The root layout keeps the page while another tab shows: its feeds stop meanwhile.
        active: root.visible
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        // Scrolls even when everything fits.
        contentHeight: Math.max(content.implicitHeight + 32, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            objectName: "dashboardContent"
            width: root.wide ? Math.min(scroller.width - 32, 1400) : scroller.width - 32
            x: (scroller.width - width) / 2
            y: 16
            spacing: 16

            KpiSection {
                Layout.fillWidth: true
                dashboard: dashboard
                wide: root.wide
            }

            GridLayout {
                objectName: "dashboardLower"
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 16
                    CurrencyRatesCard { Layout.fillWidth: true }
                    StockAlertsBanner {
                        Layout.fillWidth: true
                        dashboard: dashboard
                    }
                }
                TopProductsList {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    dashboard: dashboard
                }
            }
        }
    }
}
