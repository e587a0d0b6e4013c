import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The days with sales against their costs: revenue with its area, total cost and the dashed fixed cost,
// the mean fixed cost as a level, the legend and whether the business is above the break-even point.
ColumnLayout {
    id: root

    // The days with sales, each with its revenue, total cost and fixed cost.
    required property list<var> rows
    readonly property var figures: FinanceCharts.breakEven(rows)
    readonly property alias chart: chart
    readonly property color tone: figures.above ? ReportRules.green : ReportRules.red

    implicitHeight: 280
    spacing: 8

    ReportLineChartAxes {
        id: axes
        entries: root.rows.length
        largest: root.figures.largest
    }
    FinanceLineChart {
        id: chart
        objectName: "breakEvenChart"
        Layout.fillWidth: true
        Layout.fillHeight: true
        dates: FinanceCharts.column(root.rows, "date")
        // The tooltip's words stay Spanish in every language.
        lines: [
            { values: FinanceCharts.column(root.rows, "revenue"), color: ReportRules.green, width: 2.5, word: "Ingresos" },
            { values: FinanceCharts.column(root.rows, "totalCost"), color: ReportRules.red, width: 2, word: "Costos Totales" },
            { values: FinanceCharts.column(root.rows, "fixedCost"), color: ReportRules.orange, width: 1.5, dash: [4, 4],
              word: "Costos Fijos" }
        ]
        areaLine: 0
        areaColor: Qt.alpha(ReportRules.green, 0.08)
        xMin: root.rows.length === 1 ? -0.5 : 0
        xMax: root.rows.length === 1 ? 0.5 : axes.xMax
        yMin: 0
        yMax: axes.yMax
        yInterval: axes.yInterval
        leftLabels: axes.leftLabels
        bottomLabels: axes.bottomLabels
        level: root.figures.meanFixedCost
        levelText: "Costos Fijos"
        levelColor: ReportRules.orange
    }
    FinanceLegendRow {
        Layout.fillWidth: true
        entries: [
            { label: L10n.t.sIngresos, color: ReportRules.green },
            { label: L10n.t.sCostosTotales, color: ReportRules.red },
            { label: L10n.t.sCostosFijos, color: ReportRules.orange }
        ]
    }
    Rectangle {
        objectName: "breakEvenChip"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        implicitWidth: chipRow.implicitWidth + 24
        implicitHeight: chipRow.implicitHeight + 12
        radius: 8
        color: Qt.alpha(root.tone, 0.1)
        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 6
            NamedIcon {
                objectName: "breakEvenChipIcon"
                name: root.figures.above ? "check_circle" : "warning"
                size: 16
                color: root.tone
            }
            Text {
                objectName: "breakEvenChipText"
                Layout.fillWidth: true
                text: root.figures.chip
                elide: Text.ElideRight
                font.family: BrixoTheme.fontFamily
                font.pointSize: 10
                font.weight: Font.DemiBold
                color: root.tone
            }
        }
    }
}
