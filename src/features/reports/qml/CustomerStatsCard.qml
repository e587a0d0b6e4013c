pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// How many of the range's sales carry a customer; nothing at all without sales or when it cannot be read.
Item {
    id: root

    required property ReportProviders providers
    readonly property var stats: watch.value || ({})
    readonly property bool shownCard: watch.ready && (stats.totalSales ?? 0) > 0
    readonly property real rate: stats.assignmentRate ?? 0
    readonly property int level: SalesCharts.assignmentLevel(rate)
    readonly property color rateColor: level === 0 ? ReportRules.green : level === 1 ? SalesCharts.amber
                                                                                     : BrixoTheme.error

    implicitHeight: watch.loading ? 80 : shownCard ? card.implicitHeight : 0
    visible: implicitHeight > 0

    ReportWatch {
        id: watch
        providers: root.providers
        name: "customerStatsProvider"
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: watch.loading
        running: visible
    }
    ReportCardFrame {
        id: card
        objectName: "customerStatsCard"
        visible: root.shownCard
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 0
            RowLayout {
                spacing: 8
                NamedIcon { name: "group"; size: 18; color: BrixoTheme.primary }
                Text {
                    text: L10n.t.sAsignacionDeClientes
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 8
                Repeater {
                    model: [
                        { icon: "person", value: root.stats.salesWithCustomer ?? 0, label: L10n.t.sConCliente, color: BrixoTheme.primary },
                        { icon: "person_off", value: root.stats.salesWithoutCustomer ?? 0, label: L10n.t.sSinCliente, color: BrixoTheme.outline },
                        { icon: "people", value: root.stats.uniqueCustomers ?? 0, label: L10n.t.sUnicos, color: BrixoTheme.tertiary }
                    ]
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: chipColumn.implicitHeight + 16
                        radius: 8
                        color: Qt.alpha(modelData.color, 0.1)
                        Column {
                            id: chipColumn
                            anchors.centerIn: parent
                            spacing: 2
                            NamedIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: chip.modelData.icon
                                size: 16
                                color: chip.modelData.color
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: String(chip.modelData.value)
                                font.family: BrixoTheme.fontFamily
                                font.pixelSize: 16
                                font.bold: true
                                color: chip.modelData.color
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: chip.modelData.label
                                font.family: BrixoTheme.fontFamily
                                font.pixelSize: 10
                                color: BrixoTheme.onSurfaceVariant
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 12
                implicitHeight: 8
                radius: 6
                color: Qt.alpha(BrixoTheme.outlineVariant, 0.2)
                Rectangle {
                    objectName: "customerStatsBar"
                    width: parent.width * SalesCharts.barFill(root.rate, 100)
                    height: parent.height
                    radius: 6
                    color: root.rateColor
                }
            }
            Text {
                objectName: "customerStatsRate"
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: L10n.t.sArg0DeLasVentasTienenClienteAsociado(SalesCharts.oneDecimal(root.rate))
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 11
                color: BrixoTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
