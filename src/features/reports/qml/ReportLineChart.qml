import QtQuick
import QtCharts
import Brixo.Components
import Brixo.Reports
import Brixo.Theme

// A report line chart: one x position per entry at its index, y from 0 to 1.15 times the largest value
// with faint grid lines and money labels every quarter of it, day/month labels below, and on hover the
// tooltip of the entry nearest the pointer within 10 px. Its lines come from addLine.
Item {
    id: root

    property int entries: 0
    property real largest: 0
    // 5 for the daily charts, 6 for the projection.
    property int divisions: 5
    // The bottom label and the tooltip of the entry at an index.
    property var labelAt: index => ""
    property var tooltipAt: index => ""
    // Names the chart ("<name>Chart"), its bottom labels and its tooltip for tests.
    property string name: "reportLine"
    readonly property alias xAxis: xAxis
    readonly property alias yAxis: yAxis
    readonly property alias plotArea: chart.plotArea
    // Whatever is drawn over the plot, in the chart's coordinates.
    default property alias overlays: chart.data
    // The entry the tooltip shows, -1 for none.
    property int hoveredIndex: -1

    // The entry nearest to a horizontal position in the chart, or -1 beyond 10 px of every point.
    function nearestIndex(px) {
        return tooltip.nearestIndex(px)
    }
    // A new line of that ChartView series type on the chart's axes; an area line gets its upper line.
    function addLine(type) {
        return chart.createSeries(type, "", xAxis, yAxis)
    }
    function xOf(index) {
        return tooltip.xOf(index)
    }

    ReportLineChartAxes {
        id: axes
        entries: root.entries
        largest: root.largest
        divisions: root.divisions
    }
    ChartView {
        id: chart
        objectName: root.name + "Chart"
        anchors.fill: parent
        antialiasing: true
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        legend.visible: false
        margins { left: 72; bottom: 22; top: 4; right: 8 }
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear

        // A single entry stands in the middle rather than on an axis of no width.
        ValueAxis {
            id: xAxis
            min: root.entries === 1 ? -0.5 : 0
            max: root.entries === 1 ? 0.5 : axes.xMax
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
    }
    Repeater {
        model: root.visible ? axes.leftLabels : []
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
        model: root.visible ? axes.bottomLabels : []
        delegate: Text {
            required property int modelData
            objectName: root.name + "BottomLabel"
            x: root.xOf(modelData) - width / 2
            y: chart.plotArea.y + chart.plotArea.height + 4
            text: root.labelAt(modelData)
            font.family: BrixoTheme.fontFamily
            font.pointSize: 9
            color: BrixoTheme.onSurfaceVariant
        }
    }
    MouseArea {
        anchors.fill: chart
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: mouse => root.hoveredIndex = root.nearestIndex(mouse.x)
        onExited: root.hoveredIndex = -1
    }
    // A touch shows the tooltip of the touched entry.
    TapHandler {
        onTapped: eventPoint => root.hoveredIndex = root.nearestIndex(eventPoint.position.x)
    }
    ReportChartTooltip {
        id: tooltip
        anchors.fill: parent
        name: root.name + "Tooltip"
        plotArea: chart.plotArea
        xMin: xAxis.min
        xMax: xAxis.max
        entries: root.entries
        index: root.hoveredIndex
        textAt: root.tooltipAt
    }
}
