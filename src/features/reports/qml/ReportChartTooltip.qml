import QtQuick
import Brixo.Theme

// The report line charts' placing of entries and their tooltip: entry i stands at its index on the x axis
// across the plot area, the pointer picks the entry within 10 px of its point, and the tooltip shows that
// entry's text above the plot, kept inside the chart.
Item {
    id: root

    required property rect plotArea
    required property real xMin
    required property real xMax
    required property int entries
    // The entry shown, -1 for none, and its text.
    property int index: -1
    property var textAt: index => ""
    property int topInset: 4
    // The tooltip's objectName for tests.
    property string name: ""

    function xOf(index) {
        return plotArea.x + (index - xMin) / (xMax - xMin) * plotArea.width
    }
    // The entry nearest to a horizontal position in the chart, or -1 beyond 10 px of every point.
    function nearestIndex(px) {
        if (entries === 0 || plotArea.width <= 0)
            return -1
        const index = Math.round(xMin + (px - plotArea.x) / plotArea.width * (xMax - xMin))
        if (index < 0 || index >= entries)
            return -1
        return Math.abs(xOf(index) - px) <= 10 ? index : -1
    }

    Rectangle {
        objectName: root.name
        visible: root.index >= 0
        x: visible ? Math.max(0, Math.min(root.width - width, root.xOf(root.index) - width / 2)) : 0
        y: root.topInset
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
            text: root.index >= 0 ? root.textAt(root.index) : ""
            font.family: BrixoTheme.fontFamily
            font.pointSize: 10
            font.bold: true
            color: BrixoTheme.onInverseSurface
        }
    }
}
