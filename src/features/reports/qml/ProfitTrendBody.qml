import QtQuick
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// Revenue, cost and profit of the days: three curved lines with room below zero for the losses, the profit's
// area tinted, and their legend under them.
ColumnLayout {
    id: root

    // The days with their revenue, cost and profit.
    required property list<var> rows
    readonly property var axes: FinanceCharts.profitTrend(rows)
    readonly property alias chart: chart

    implicitHeight: 260
    spacing: 8

    FinanceLineChart {
        id: chart
        objectName: "profitTrendChart"
        Layout.fillWidth: true
        Layout.fillHeight: true
        topInset: 16
        rightInset: 8
        dates: FinanceCharts.column(root.rows, "date")
        // The tooltip's words stay Spanish in every language.
        lines: [
            { values: FinanceCharts.column(root.rows, "revenue"), color: ReportRules.green, width: 2, word: "Ingresos" },
            { values: FinanceCharts.column(root.rows, "cost"), color: ReportRules.red, width: 2, word: "Costos" },
            { values: FinanceCharts.column(root.rows, "profit"), color: BrixoTheme.primary, width: 2.5, word: "Ganancia" }
        ]
        areaLine: 2
        areaColor: Qt.alpha(BrixoTheme.primary, 0.1)
        xMin: root.axes.xMin
        xMax: root.axes.xMax
        yMin: root.axes.yMin
        yMax: root.axes.yMax
        yInterval: root.axes.yInterval
        leftLabels: root.axes.leftLabels
        bottomLabels: root.axes.bottomLabels
    }
    FinanceLegendRow {
        Layout.fillWidth: true
        entries: [
            { label: L10n.t.sIngresos, color: ReportRules.green },
            { label: L10n.t.sCostos, color: ReportRules.red },
            { label: L10n.t.sGanancia, color: BrixoTheme.primary }
        ]
    }
}
