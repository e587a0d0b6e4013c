pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The customers who spent most in the range: trophies for the first three, bars against the first.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property real best: rows.length > 0 ? rows[0].totalSpent : 0

    implicitHeight: watch.ready ? card.implicitHeight : 80

    function placeColor(place) {
        return place === 1 ? SalesCharts.amber : place === 2 ? SalesCharts.grey400
             : place === 3 ? SalesCharts.brown400 : BrixoTheme.primary
    }

    ReportWatch {
        id: watch
        providers: root.providers
        name: "topCustomersReportProvider"
    }
    ReportStateBox {
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarClientes
    }
    ReportCardFrame {
        id: card
        objectName: "topCustomersCard"
        visible: watch.ready
        width: parent.width
        RowLayout {
            objectName: "topCustomersNone"
            width: parent.width
            visible: root.rows.length === 0
            spacing: 8
            NamedIcon { name: "person_off"; size: 20; color: BrixoTheme.onSurfaceVariant }
            Text {
                Layout.fillWidth: true
                text: L10n.t.sNoHayVentasAsociadasAClientesEnEste
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                color: BrixoTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        ColumnLayout {
            width: parent.width
            visible: root.rows.length > 0
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: 8
                NamedIcon { name: "emoji_events"; size: 20; color: SalesCharts.amber }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sMejoresClientes2
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    implicitWidth: pill.implicitWidth + 16
                    implicitHeight: pill.implicitHeight + 6
                    radius: 8
                    color: Qt.alpha(SalesCharts.amber, 0.1)
                    Text {
                        id: pill
                        objectName: "topCustomersCount"
                        anchors.centerIn: parent
                        text: String(root.rows.length)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: SalesCharts.amberDark
                    }
                }
            }
            Repeater {
                model: Math.min(root.rows.length, 10)
                delegate: ColumnLayout {
                    id: entry
                    required property int index
                    readonly property var row: root.rows[index]
                    readonly property int place: index + 1
                    readonly property color color: root.placeColor(place)

                    objectName: "topCustomerEntry"
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Item {
                            implicitWidth: 14
                            implicitHeight: 14
                            NamedIcon {
                                objectName: "topCustomerTrophy"
                                anchors.centerIn: parent
                                visible: entry.place <= 3
                                name: "emoji_events"
                                size: 14
                                color: entry.color
                            }
                            Text {
                                objectName: "topCustomerPlace"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: entry.place > 3
                                text: entry.place + "."
                                font.family: BrixoTheme.fontFamily
                                font.pixelSize: 12
                                font.bold: true
                                color: BrixoTheme.onSurfaceVariant
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: entry.row.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: BrixoTheme.onSurface
                        }
                        CurrencyText {
                            amount: entry.row.totalSpent
                            prefix: "$"
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 22
                        spacing: 8
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 4
                            radius: 4
                            color: Qt.alpha(BrixoTheme.outlineVariant, 0.2)
                            Rectangle {
                                objectName: "topCustomerBar"
                                readonly property real fill: SalesCharts.barFill(entry.row.totalSpent, root.best)
                                width: parent.width * fill
                                height: parent.height
                                radius: 4
                                color: entry.color
                            }
                        }
                        Text {
                            objectName: "topCustomerPurchases"
                            text: L10n.t.customerPurchases(entry.row.purchaseCount)
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 10
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
