pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The best-selling products by units, ranked with medals for the first three and bars against the best.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property real largest: {
        let top = 0
        for (const row of rows)
            top = Math.max(top, row.quantity)
        return top
    }

    implicitHeight: stateBox.shown ? 120 : list.implicitHeight

    function rankColor(rank) {
        return rank === 1 ? SalesCharts.gold : rank === 2 ? SalesCharts.silver
             : rank === 3 ? SalesCharts.bronze : BrixoTheme.primary
    }

    ReportWatch {
        id: watch
        providers: root.providers
        name: "topProductsReportProvider"
    }
    ReportStateBox {
        id: stateBox
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: root.rows.length === 0 ? L10n.t.sSinProductosVendidos : L10n.t.sNoHayDatos
        empty: root.rows.length === 0 || root.largest === 0
    }
    ColumnLayout {
        id: list
        objectName: "topProductsList"
        width: parent.width
        visible: !stateBox.shown
        spacing: 10
        Repeater {
            model: Math.min(root.rows.length, 10)
            delegate: RowLayout {
                id: line
                required property int index
                readonly property var row: root.rows[index]
                readonly property int rank: index + 1
                readonly property bool medal: rank <= 3
                readonly property color color: root.rankColor(rank)

                objectName: "topProductRow"
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 14
                    color: Qt.alpha(line.medal ? line.color : BrixoTheme.primaryContainer, 0.2)
                    border.width: 1.5
                    border.color: line.medal ? line.color : BrixoTheme.primaryContainer
                    Text {
                        anchors.centerIn: parent
                        text: String(line.rank)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: line.medal ? line.color : BrixoTheme.onSurfaceVariant
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: line.row.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: BrixoTheme.onSurface
                        }
                        Text {
                            text: L10n.t.sArg0U(line.row.quantity)
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: true
                            color: BrixoTheme.primary
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 8
                        radius: 4
                        color: Qt.alpha(BrixoTheme.primary, 0.1)
                        Rectangle {
                            objectName: "topProductBar"
                            readonly property real fill: SalesCharts.barFill(line.row.quantity, root.largest)
                            width: parent.width * fill
                            height: parent.height
                            radius: 4
                            color: line.color
                        }
                    }
                }
                CurrencyText {
                    Layout.preferredWidth: 90
                    amount: line.row.revenue
                    prefix: "$"
                    horizontalAlignment: Text.AlignRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
    }
}
