import QtQuick
import Brixo.Theme

// The coloured pill of a comanda status: the colour at 15 % behind, at 40 % around, the label in it.
Rectangle {
    id: root

    property string label: ""
    property color statusColor: "grey"

    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 8
    radius: 12
    color: Qt.alpha(root.statusColor, 0.15)
    border.width: 1
    border.color: Qt.alpha(root.statusColor, 0.4)

    Text {
        id: text
        anchors.centerIn: parent
        // Given less than its width (a table column), the pill keeps its label inside it.
        width: Math.min(implicitWidth, root.width - 20)
        elide: Text.ElideRight
        text: root.label
        color: root.statusColor
        font.family: BrixoTheme.fontFamily
        font.pointSize: 12
        font.weight: Font.DemiBold
    }
}
