import QtQuick
import Brixo.Theme

// A box with 20 pixels inside, a 2-pixel outline at 30 % and radius 12.
Rectangle {
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 40
    implicitHeight: inner.childrenRect.height + 40
    radius: 12
    color: BrixoTheme.surfaceContainerHighest
    border.width: 2
    border.color: Qt.alpha(BrixoTheme.outline, 0.3)

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 20
    }
}
