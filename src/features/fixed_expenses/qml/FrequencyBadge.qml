import QtQuick
import Brixo.Theme

// A frequency's label on its colour: the colour at 15 % behind, 30 % for the border.
Rectangle {
    id: root

    property string label: ""
    property color tint: "#4CAF50"

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6
    radius: 8
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)

    Text {
        id: text
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        text: root.label
        elide: Text.ElideRight
        font.family: BrixoTheme.labelSmall.family
        font.pixelSize: BrixoTheme.labelSmall.pixelSize
        font.weight: Font.DemiBold
        color: root.tint
    }
}
