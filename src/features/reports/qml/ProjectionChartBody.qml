pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtCharts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// A projection over its chart: the real sales as a straight tinted line, the fitted line dashed through
// them and on into the days ahead, a marker at the last day with sales; the legend and the trend chip.
ColumnLayout {
    id: root

    required property ProjectionChartModel series
    readonly property color projectionColor: Qt.alpha(BrixoTheme.tertiary, 0.7)
    readonly property color trendColor: series.trend > 0 ? ReportRules.green
                                        : series.trend < 0 ? ReportRules.red : BrixoTheme.onSurfaceVariant

    spacing: 6

    property var actual: null
    property var actualArea: null
    property var projected: null

    function rebuild() {
        if (!actual)
            return
        actual.clear()
        actualArea.upperSeries.clear()
        projected.clear()
        for (const point of series.actualPoints) {
            actual.append(point.x, point.y)
            actualArea.upperSeries.append(point.x, point.y)
        }
        for (const point of series.projectedPoints)
            projected.append(point.x, point.y)
    }
    Connections {
        target: root.series
        function onSeriesChanged() { root.rebuild() }
    }

    ReportLineChart {
        id: chart
        objectName: "projectionLines"
        name: "projection"
        Layout.fillWidth: true
        Layout.fillHeight: true
        entries: root.series.entryCount
        largest: root.series.largest
        divisions: 6
        labelAt: index => root.series.bottomLabel(index)
        // A line at the entry: the real sales up to the last day with them, the projection everywhere.
        tooltipAt: index => (index < root.series.history ? root.series.tooltipText(index, false) + "\n" : "")
                            + root.series.tooltipText(index, true)
        Component.onCompleted: {
            const below = addLine(ChartView.SeriesTypeArea)
            below.color = Qt.binding(() => Qt.alpha(BrixoTheme.primary, 0.12))
            below.borderWidth = 0
            below.borderColor = "transparent"
            const real = addLine(ChartView.SeriesTypeLine)
            real.color = Qt.binding(() => BrixoTheme.primary)
            real.width = 2.5
            const ahead = addLine(ChartView.SeriesTypeSpline)
            ahead.color = Qt.binding(() => root.projectionColor)
            ahead.width = 2
            SalesCharts.dash(ahead, 5, 5)
            root.actualArea = below
            root.actual = real
            root.projected = ahead
            root.rebuild()
        }

        // The last day with real sales.
        Shape {
            readonly property real at: chart.xOf(root.series.history - 1)
            x: at
            y: chart.plotArea.y
            width: 1
            height: chart.plotArea.height
            visible: root.series.history > 0
            ShapePath {
                strokeColor: Qt.alpha(BrixoTheme.outline, 0.4)
                strokeWidth: 1
                strokeStyle: ShapePath.DashLine
                dashPattern: [3, 3]
                fillColor: "transparent"
                startX: 0
                startY: 0
                PathLine { x: 0; y: chart.plotArea.height }
            }
        }
    }
    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 16
        Repeater {
            model: [{ label: L10n.t.sVentasReales, color: BrixoTheme.primary },
                    { label: L10n.t.sProyeccion, color: root.projectionColor }]
            delegate: Row {
                required property var modelData
                spacing: 4
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 3
                    radius: 1.5
                    color: parent.modelData.color
                }
                Text {
                    text: parent.modelData.label
                    font.family: BrixoTheme.fontFamily
                    font.pointSize: 10
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
    }
    Rectangle {
        objectName: "projectionTrendChip"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        implicitWidth: chip.implicitWidth + 16
        implicitHeight: chip.implicitHeight + 8
        radius: 8
        color: Qt.alpha(root.trendColor, 0.1)
        RowLayout {
            id: chip
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 16)
            spacing: 6
            NamedIcon {
                objectName: "projectionTrendIcon"
                name: root.series.trend > 0 ? "trending_up" : root.series.trend < 0 ? "trending_down" : "trending_flat"
                size: 16
                color: root.trendColor
            }
            Text {
                objectName: "projectionTrendText"
                Layout.fillWidth: true
                text: L10n.t.sTendenciaTrendR2Arg1(root.series.trendWord, root.series.rSquaredText)
                elide: Text.ElideRight
                font.family: BrixoTheme.fontFamily
                font.pointSize: 10
                font.weight: Font.DemiBold
                color: root.trendColor
            }
            Rectangle {
                implicitWidth: pill.implicitWidth + 12
                implicitHeight: pill.implicitHeight + 4
                radius: 8
                color: Qt.alpha(root.projectionColor, 0.15)
                CurrencyText {
                    id: pill
                    objectName: "projectionLastValue"
                    anchors.centerIn: parent
                    amount: root.series.lastProjected
                    prefix: "$"
                    font.family: BrixoTheme.fontFamily
                    font.pointSize: 10
                    font.bold: true
                    color: root.projectionColor
                }
            }
        }
    }
}
