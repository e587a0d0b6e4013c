import QtQuick
import QtQuick.Layouts
import QtCharts
import Brixo.Components
import Brixo.Dashboard
import Brixo.L10n
import Brixo.Theme

// A line over points at x = 0, 1, ... showing the zoom model's window: the chart's own zoom and pan stay
// off. Wheel, pinch and drag zoom and pan; the pan bar and the reset badge show while zoomed; zoom out,
// zoom in and fit sit under it.
ColumnLayout {
    id: root

    // {date, total} per point.
    property var points: []
    property real maxY: 1
    property color lineColor: BrixoTheme.primary
    readonly property alias zoom: zoom

    spacing: 0

    ZoomableChartModel {
        id: zoom
        dataLength: root.points.length
        initialVisiblePoints: 7
        barWidth: panBar.width
    }

    function fill() {
        tooltip.visible = false
        line.clear()
        for (let i = 0; i < points.length; ++i)
            line.append(i, points[i].total)
    }
    onPointsChanged: fill()
    Component.onCompleted: fill()

    Item {
        id: chartArea
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true

        ChartView {
            id: chart
            objectName: "trendChartView"
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            anchors.topMargin: 28
            anchors.bottomMargin: 28
            legend.visible: false
            antialiasing: true
            backgroundColor: "transparent"
            plotAreaColor: "transparent"
            backgroundRoundness: 0
            margins.left: 0
            margins.right: 0
            margins.top: 0
            margins.bottom: 0
            animationOptions: ChartView.SeriesAnimations
            animationDuration: 150

            ValueAxis {
                id: axisX
                min: zoom.minX
                max: zoom.endX
                visible: false
                gridVisible: false
                lineVisible: false
                labelsVisible: false
            }
            ValueAxis {
                id: axisY
                min: 0
                max: root.maxY
                visible: false
                gridVisible: false
                lineVisible: false
                labelsVisible: false
            }
            AreaSeries {
                axisX: axisX
                axisY: axisY
                color: Qt.alpha(root.lineColor, 0.15)
                borderColor: root.lineColor
                borderWidth: 2
                upperSeries: LineSeries { id: line }
            }
        }

        Rectangle {
            id: tooltip
            objectName: "trendTooltip"
            property string text: ""
            // The shown day nearest to a horizontal position in the chart's area. The pointer is followed
            // here rather than through the series' hover, which reports only entering and leaving its
            // filled shape, and a single day's shape has no width.
            function showNear(px) {
                const area = chart.plotArea
                if (area.width <= 0 || root.points.length === 0) {
                    visible = false
                    return
                }
                const value = zoom.minX + (px - chart.x - area.x) / area.width * (zoom.endX - zoom.minX)
                const first = Math.max(0, Math.ceil(zoom.minX))
                const last = Math.min(root.points.length - 1, Math.floor(zoom.endX))
                const index = Math.max(first, Math.min(last, Math.round(value)))
                const point = root.points[index]
                text = DashboardFormats.tooltipText(point.date, point.total)
                const at = chart.mapToPosition(Qt.point(index, point.total), chart.series(0))
                x = Math.max(0, Math.min(chartArea.width - width, chart.x + at.x - width / 2))
                y = Math.max(0, chart.y + at.y - height - 8)
                visible = true
            }
            visible: false
            width: tooltipText.implicitWidth + 16
            height: tooltipText.implicitHeight + 8
            radius: 4
            color: BrixoTheme.inverseSurface
            Text {
                id: tooltipText
                anchors.centerIn: parent
                text: tooltip.text
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 10
                font.bold: true
                color: BrixoTheme.onInverseSurface
            }
        }

        MouseArea {
            id: gestures
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            property real lastX: 0
            onPressed: (mouse) => {
                lastX = mouse.x
                tooltip.visible = false
            }
            onPositionChanged: (mouse) => {
                if (!pressed) {
                    tooltip.showNear(mouse.x)
                    return
                }
                zoom.gesture(1, mouse.x - lastX)
                lastX = mouse.x
            }
            onEntered: tooltip.showNear(mouseX)
            onExited: tooltip.visible = false
            onDoubleClicked: zoom.reset()
            onWheel: (wheel) => {
                zoom.wheel(-wheel.angleDelta.y)
                tooltip.showNear(wheel.x)
            }
        }
        PinchHandler {
            target: null
            property real lastScale: 1
            property real lastX: 0
            onActiveChanged: {
                lastScale = 1
                lastX = centroid.position.x
            }
            onActiveScaleChanged: {
                zoom.gesture(activeScale / lastScale, centroid.position.x - lastX)
                lastScale = activeScale
                lastX = centroid.position.x
            }
        }

        Rectangle {
            objectName: "resetBadge"
            visible: zoom.zoomed
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            width: 20
            height: 20
            radius: 4
            color: Qt.alpha(BrixoTheme.surface, 0.8)
            NamedIcon {
                anchors.centerIn: parent
                name: "zoom_out_map"
                size: 12
                color: BrixoTheme.onSurfaceVariant
            }
            TapHandler { onTapped: zoom.reset() }
        }
    }

    Rectangle {
        id: panBar
        objectName: "panBar"
        visible: zoom.zoomed
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.preferredHeight: 10
        radius: 5
        color: BrixoTheme.surfaceContainerHighest
        Rectangle {
            objectName: "panThumb"
            width: zoom.thumbWidth
            x: zoom.thumbX
            height: parent.height
            radius: 5
            color: Qt.alpha(BrixoTheme.primary, 0.6)
            DragHandler {
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                property real lastX: 0
                onActiveChanged: lastX = centroid.scenePosition.x
                onCentroidChanged: {
                    if (!active)
                        return
                    zoom.dragPanBar(centroid.scenePosition.x - lastX)
                    lastX = centroid.scenePosition.x
                }
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignRight
        Layout.preferredHeight: 20
        spacing: 2
        ZoomButton {
            objectName: "zoomOutButton"
            Accessible.name: L10n.t.commonZoomOut
            iconName: "remove"
            enabled: zoom.zoomed
            onActivated: zoom.zoomOut()
        }
        ZoomButton {
            objectName: "zoomInButton"
            Accessible.name: L10n.t.commonZoomIn
            iconName: "add"
            enabled: zoom.canZoomIn
            onActivated: zoom.zoomIn()
        }
        ZoomButton {
            objectName: "fitButton"
            Accessible.name: L10n.t.commonZoomReset
            iconName: "fit_screen"
            enabled: zoom.zoomed
            onActivated: zoom.reset()
        }
    }
}
