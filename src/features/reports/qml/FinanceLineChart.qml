import QtQuick
import QtCharts
import Brixo.Components
import Brixo.Reports
import Brixo.Theme

// Three curved lines over the days at their index, one of them with its area down to zero, an optional
// dashed level with its label, money labels on the left, day/month labels below and a tooltip of every
// line at the day under the pointer.
Item {
    id: root

    // The days' dates, one per index.
    required property var dates
    // Three lines: { values, color, width, dash: [on, off] or none, word: the tooltip's name of the line }.
    required property var lines
    // The line whose area is filled, and its tint.
    property int areaLine: 0
    property color areaColor: "transparent"
    required property real xMin
    required property real xMax
    required property real yMin
    required property real yMax
    required property real yInterval
    required property var leftLabels
    required property var bottomLabels
    // A dashed level across the chart, with its label at the top right; NaN for none.
    property real level: NaN
    property string levelText: ""
    property color levelColor: "transparent"
    property int topInset: 4
    property int rightInset: 8
    // The index shown in the tooltip, -1 for none.
    property int hoveredIndex: -1
    readonly property rect plotArea: chart.plotArea

    // Each line's name and that day's value, one under the other.
    function tooltipText(index) {
        return lines.map(line => line.word + "\n" + ReportRules.money(line.values[index])).join("\n")
    }
    // The day nearest to a horizontal position in the chart, or -1 beyond 10 px of every point.
    function nearestIndex(px) {
        return tooltip.nearestIndex(px)
    }
    function xOf(index) {
        return tooltip.xOf(index)
    }
    function yOf(value) {
        const area = chart.plotArea
        return area.y + area.height * (yMax - value) / (yMax - yMin)
    }
    // The chart's series by name: "line" 0 to 2 in the lines' order, "area" and "level".
    function series(name, index) {
        return name === "area" ? area : name === "level" ? levelLine : [line0, line1, line2][index]
    }
    function rebuild() {
        const series = [line0, line1, line2]
        for (let i = 0; i < series.length; ++i)
            FinanceCharts.fill(series[i], lines[i]?.values || [])
        const filled = lines[areaLine]?.values || []
        FinanceCharts.fill(areaUpper, filled)
        FinanceCharts.fillLevel(areaLower, filled.length, 0)
        levelLine.clear()
        if (!isNaN(level)) {
            levelLine.append(xMin, level)
            levelLine.append(xMax, level)
        }
    }
    onLinesChanged: rebuild()
    onLevelChanged: rebuild()
    // The level spans the axis, whichever binding settles last.
    onXMinChanged: rebuild()
    onXMaxChanged: rebuild()

    ReportLineChartAxes { id: days }

    ChartView {
        id: chart
        objectName: "financeChart"
        anchors.fill: parent
        antialiasing: true
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        legend.visible: false
        margins { left: 72; bottom: 22; top: root.topInset; right: root.rightInset }
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear
        Component.onCompleted: {
            for (const [series, i] of [[line0, 0], [line1, 1], [line2, 2]]) {
                const dash = root.lines[i]?.dash
                if (dash)
                    FinanceCharts.dash(series, dash[0], dash[1])
            }
            FinanceCharts.dash(levelLine, 5, 5)
            root.rebuild()
        }

        ValueAxis {
            id: xAxis
            min: root.xMin
            max: root.xMax
            labelsVisible: false
            gridVisible: false
            lineVisible: false
        }
        ValueAxis {
            id: yAxis
            min: root.yMin
            max: root.yMax
            tickType: ValueAxis.TicksDynamic
            tickAnchor: 0
            tickInterval: root.yInterval > 0 ? root.yInterval : 1
            labelsVisible: false
            lineVisible: false
            gridLineColor: Qt.alpha(BrixoTheme.outlineVariant, 0.3)
        }
        AreaSeries {
            id: area
            axisX: xAxis
            axisY: yAxis
            color: root.areaColor
            borderWidth: 0
            borderColor: "transparent"
            upperSeries: LineSeries { id: areaUpper }
            lowerSeries: LineSeries { id: areaLower }
        }
        LineSeries {
            id: levelLine
            axisX: xAxis
            axisY: yAxis
            visible: !isNaN(root.level)
            color: Qt.alpha(root.levelColor, 0.5)
            width: 1
        }
        SplineSeries {
            id: line0
            axisX: xAxis
            axisY: yAxis
            color: root.lines[0]?.color || "transparent"
            width: root.lines[0]?.width ?? 2
        }
        SplineSeries {
            id: line1
            axisX: xAxis
            axisY: yAxis
            color: root.lines[1]?.color || "transparent"
            width: root.lines[1]?.width ?? 2
        }
        SplineSeries {
            id: line2
            axisX: xAxis
            axisY: yAxis
            color: root.lines[2]?.color || "transparent"
            width: root.lines[2]?.width ?? 2
        }
    }
    Text {
        objectName: "financeLevelLabel"
        visible: !isNaN(root.level)
        x: chart.plotArea.x + chart.plotArea.width - width - 4
        y: visible ? root.yOf(root.level) - height : 0
        text: root.levelText
        font.family: BrixoTheme.fontFamily
        font.pointSize: 9
        color: root.levelColor
    }
    Repeater {
        model: FinanceCharts.clearLeftLabels(root.leftLabels, root.yMin, root.yMax, chart.plotArea.height)
        delegate: CurrencyText {
            required property real modelData
            objectName: "financeLeftLabel"
            x: 0
            width: chart.plotArea.x - 4
            y: root.yOf(modelData) - height / 2
            amount: modelData
            prefix: "$"
            horizontalAlignment: Text.AlignRight
            font.family: BrixoTheme.fontFamily
            font.pointSize: 9
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Repeater {
        model: FinanceCharts.clearBottomLabels(root.bottomLabels, root.dates.length,
                                               root.dates.length > 1 ? root.xOf(root.dates.length - 1) - root.xOf(0) : 0)
        delegate: Text {
            required property int modelData
            objectName: "financeBottomLabel"
            x: root.xOf(modelData) - width / 2
            y: chart.plotArea.y + chart.plotArea.height + 4
            text: root.dates[modelData] ? days.dayMonth(root.dates[modelData]) : ""
            font.family: BrixoTheme.fontFamily
            font.pointSize: 9
            color: BrixoTheme.onSurfaceVariant
        }
    }
    // Over the plot and the 10 px beside it only, so that a tap on a left label still reaches its amount.
    MouseArea {
        x: chart.plotArea.x - 10
        y: chart.plotArea.y
        width: chart.plotArea.width + 20
        height: chart.plotArea.height
        hoverEnabled: true
        onPressed: mouse => root.hoveredIndex = root.nearestIndex(x + mouse.x)
        onPositionChanged: mouse => root.hoveredIndex = root.nearestIndex(x + mouse.x)
        onExited: root.hoveredIndex = -1
    }
    ReportChartTooltip {
        id: tooltip
        anchors.fill: parent
        name: "financeTooltip"
        plotArea: chart.plotArea
        xMin: root.xMin
        xMax: root.xMax
        entries: root.dates.length
        index: root.hoveredIndex
        textAt: root.tooltipText
        topInset: root.topInset
    }
}
