import QtQuick
import Brixo.Theme

// The kit's card around its content: radius 12, a 1-pixel border, 16 pixels inside.
Rectangle {
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 32
    implicitHeight: inner.childrenRect.height + 32
    radius: 12
    color: BrixoTheme.dark ? BrixoTheme.surfaceContainer : BrixoTheme.surfaceContainerLowest
    border.width: 1
    border.color: BrixoTheme.outlineVariant

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 16
    }
}
