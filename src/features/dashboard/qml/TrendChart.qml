import QtQuick
import Brixo.Dashboard

// A history of daily totals as a zoomable line: nothing while it is empty or every total is 0.
Item {
    id: root

    // {date, total} per day with sales, oldest first.
    property var history: []
    property color lineColor: "transparent"
    readonly property real maxTotal: {
        let max = 0
        for (const day of history)
            max = Math.max(max, day.total)
        return max
    }
    readonly property bool drawn: history.length > 0 && maxTotal > 0

    ZoomableLineChart {
        objectName: "trendZoomable"
        anchors.fill: parent
        visible: root.drawn
        points: root.drawn ? root.history : []
        maxY: root.maxTotal * 1.15
        lineColor: root.lineColor
    }
}
