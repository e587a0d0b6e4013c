import QtQuick
import QtCharts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The range's sales day by day: one curved line over the days with sales, at their index, the area below
// it tinted, with money labels on the left and day/month labels below.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value ?? []
    readonly property real largest: {
        let top = 0
        for (const row of rows)
            top = Math.max(top, row.total)
        return top
    }
    // The points the line draws.
    readonly property int points: line.count
    // The index shown in the tooltip, -1 for none.
    property int hoveredIndex: -1

    // The tooltip of the entry at that index.
    function tooltipText(index) {
        const row = rows[index]
        return axes.dayMonth(row.date) + "\n" + ReportRules.money(row.total)
    }
    // The entry nearest to a horizontal position in the chart, or -1 beyond 10 px of every point.
    function nearestIndex(px) {
        const area = chart.plotArea
        if (rows.length === 0 || area.width <= 0)
            return -1
        const span = xAxis.max - xAxis.min
        const index = Math.round(xAxis.min + (px - area.x) / area.width * span)
        if (index < 0 || index >= rows.length)
            return -1
        return Math.abs(xOf(index) - px) <= 10 ? index : -1
    }
    function xOf(index) {
        const area = chart.plotArea
        return area.x + (index - xAxis.min) / (xAxis.max - xAxis.min) * area.width
    }
    function rebuild() {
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
    ReportLineChartAxes {
        id: axes
        entries: root.rows.length
        largest: root.largest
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
    ChartView {
        id: chart
        objectName: "salesTrendChart"
        anchors.fill: parent
        visible: !stateBox.shown
        antialiasing: true
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        legend.visible: false
        margins { left: 72; bottom: 22; top: 4; right: 8 }
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear
        Component.onCompleted: root.rebuild()

        // A single day stands in the middle rather than on an axis of no width.
        ValueAxis {
            id: xAxis
            min: root.rows.length === 1 ? -0.5 : 0
            max: root.rows.length === 1 ? 0.5 : axes.xMax
            labelsVisible: false
            gridVisible: false
            lineVisible: false
        }
        ValueAxis {
            id: yAxis
            min: 0
            max: axes.yMax
            tickType: ValueAxis.TicksDynamic
            tickAnchor: 0
            tickInterval: axes.yInterval > 0 ? axes.yInterval : 1
            labelsVisible: false
            lineVisible: false
            gridLineColor: Qt.alpha(BrixoTheme.outlineVariant, 0.3)
        }
        AreaSeries {
            id: area
            axisX: xAxis
            axisY: yAxis
            color: Qt.alpha(BrixoTheme.primary, 0.12)
            borderWidth: 0
            borderColor: "transparent"
            upperSeries: LineSeries {}
        }
        SplineSeries {
            id: line
            objectName: "salesTrendLine"
            axisX: xAxis
            axisY: yAxis
            color: BrixoTheme.primary
            width: 2.5
        }
    }
    Repeater {
        model: chart.visible ? axes.leftLabels : []
        delegate: CurrencyText {
            required property real modelData
            x: 0
            width: chart.plotArea.x - 4
            y: chart.plotArea.y + chart.plotArea.height * (1 - modelData / axes.yMax) - height / 2
            amount: modelData
            prefix: "$"
            horizontalAlignment: Text.AlignRight
            font.family: BrixoTheme.fontFamily
            font.pointSize: 9
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Repeater {
        model: chart.visible ? axes.bottomLabels : []
        delegate: Text {
            required property int modelData
            objectName: "salesTrendBottomLabel"
            x: root.xOf(modelData) - width / 2
            y: chart.plotArea.y + chart.plotArea.height + 4
            text: root.rows[modelData] ? axes.dayMonth(root.rows[modelData].date) : ""
            font.family: BrixoTheme.fontFamily
            font.pointSize: 9
            color: BrixoTheme.onSurfaceVariant
        }
    }
    MouseArea {
        anchors.fill: chart
        visible: chart.visible
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: mouse => root.hoveredIndex = root.nearestIndex(mouse.x)
        onExited: root.hoveredIndex = -1
    }
    Rectangle {
        objectName: "salesTrendTooltip"
        visible: chart.visible && root.hoveredIndex >= 0
        x: visible ? Math.max(0, Math.min(root.width - width, root.xOf(root.hoveredIndex) - width / 2)) : 0
        y: 4
        width: Math.min(120, tip.implicitWidth + 16)
        height: tip.implicitHeight + 8
        radius: 4
        color: BrixoTheme.inverseSurface
        Text {
            id: tip
            anchors.centerIn: parent
            width: Math.min(implicitWidth, 104)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.hoveredIndex >= 0 ? root.tooltipText(root.hoveredIndex) : ""
            font.family: BrixoTheme.fontFamily
            font.pointSize: 10
            font.bold: true
            color: BrixoTheme.onInverseSurface
        }
    }
}
