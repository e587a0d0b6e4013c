import QtQuick
import Brixo.Theme

// A sale's currency code in a small rounded box.
Rectangle {
    id: root

    property string code

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 8
    color: Qt.alpha(BrixoTheme.secondaryContainer, 0.3)
    border.width: 0.5
    border.color: Qt.alpha(BrixoTheme.secondaryContainer, 0.5)

    Text {
        id: label
        anchors.centerIn: parent
        text: root.code
        font.family: BrixoTheme.labelSmall.family
        font.pixelSize: BrixoTheme.labelSmall.pixelSize
        font.weight: Font.DemiBold
        color: BrixoTheme.onSecondaryContainer
    }
}
