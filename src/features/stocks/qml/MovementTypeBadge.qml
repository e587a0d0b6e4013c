import QtQuick
import Brixo.Components
import Brixo.Theme

// A movement type: entry green with a south-west arrow, exit red with a north-east one, adjustment orange
// with the tune icon; the colour at 15 % behind and 30 % around.
Rectangle {
    id: root

    // The stored name: "in_", "out" or "adjustment".
    property string movementType: "in_"
    property string label: ""
    readonly property color tone: movementType === "in_" ? "#4CAF50" : movementType === "out" ? "#F44336" : "#FF9800"

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    clip: true
    color: Qt.alpha(tone, 0.15)
    border.width: 0.5
    border.color: Qt.alpha(tone, 0.3)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        NamedIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.movementType === "in_" ? "south_west" : root.movementType === "out" ? "north_east" : "tune"
            size: 14
            color: root.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            elide: Text.ElideRight
            font.family: BrixoTheme.labelSmall.family
            font.pixelSize: BrixoTheme.labelSmall.pixelSize
            font.weight: 600
            color: root.tone
        }
    }
}
