import QtQuick
import QtCharts
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The range's sales day by day: one curved line over the days with sales, at their index, the area below
// it tinted, with money labels on the left and day/month labels below.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property real largest: {
        let top = 0
        for (const row of rows)
            top = Math.max(top, row.total)
        return top
    }
    property var line: null
    property var area: null
    // The points the line draws.
    readonly property int points: line ? line.count : 0

    // The tooltip of the entry at that index.
    function tooltipText(index) {
        const row = rows[index]
        return SalesCharts.dayMonth(row.date) + "\n" + ReportRules.money(row.total)
    }
    function nearestIndex(px) {
        return chart.nearestIndex(px)
    }
    function xOf(index) {
        return chart.xOf(index)
    }
    function rebuild() {
        if (!line)
            return
        line.clear()
        area.upperSeries.clear()
        for (let i = 0; i < rows.length; ++i) {
            line.append(i, rows[i].total)
            area.upperSeries.append(i, rows[i].total)
        }
    }
    onRowsChanged: rebuild()

    implicitHeight: stateBox.shown ? 200 : 220

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesTrendProvider"
    }
    ReportStateBox {
        id: stateBox
        objectName: "salesTrendState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: root.rows.length === 0 ? L10n.t.sSinDatosEnElRangoSeleccionado : L10n.t.sNoHayVentasEnElRango
        empty: root.rows.length === 0 || root.largest === 0
    }
    ReportLineChart {
        id: chart
        name: "salesTrend"
        anchors.fill: parent
        visible: !stateBox.shown
        entries: root.rows.length
        largest: root.largest
        labelAt: index => root.rows[index] ? SalesCharts.dayMonth(root.rows[index].date) : ""
        tooltipAt: index => root.tooltipText(index)
        Component.onCompleted: {
            const below = addLine(ChartView.SeriesTypeArea)
            below.color = Qt.binding(() => Qt.alpha(BrixoTheme.primary, 0.12))
            below.borderWidth = 0
            below.borderColor = "transparent"
            const curve = addLine(ChartView.SeriesTypeSpline)
            curve.color = Qt.binding(() => BrixoTheme.primary)
            curve.width = 2.5
            root.area = below
            root.line = curve
            root.rebuild()
        }
    }
}
