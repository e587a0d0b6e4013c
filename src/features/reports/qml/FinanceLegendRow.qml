import QtQuick
import Brixo.Theme

// A chart's legend, centred: a dot in each line's colour and its muted name.
Item {
    id: root

    // { label, color } per line, in the chart's order.
    required property var entries
    property int dotSize: 8
    property int spacing: 16

    implicitHeight: row.implicitHeight
    implicitWidth: row.implicitWidth

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.spacing
        Repeater {
            model: root.entries
            delegate: Row {
                required property var modelData
                objectName: "legendEntry"
                spacing: 4
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.dotSize
                    height: root.dotSize
                    radius: root.dotSize / 2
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
}
