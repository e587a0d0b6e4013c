import QtQuick
import QtQuick.Controls
import Brixo.Components

// A dialog body that scrolls once it reaches its height limit (the window less 200, within 120 … 0.9 of
// it, and the parent's limit when it has one; in a dialog frame, what its body has room for).
ScrollView {
    id: root

    default property alias content: column.data
    property real parentMaxHeight: -1
    readonly property real frameLimit: parent && parent.scrollLimit !== undefined ? parent.scrollLimit : -1
    readonly property real maxHeight: Geometry.scrollableMaxHeight(
        Window.height, frameLimit < 0 ? parentMaxHeight
                                      : parentMaxHeight < 0 ? frameLimit : Math.min(parentMaxHeight, frameLimit))

    // A dialog frame's body is a column, which sizes no child: take its width (a layout still overrides it).
    width: parent ? parent.width : implicitWidth
    implicitWidth: column.implicitWidth
    implicitHeight: Math.min(column.implicitHeight, maxHeight)
    contentWidth: availableWidth
    clip: true
    // With nothing to scroll the wheel goes on to whatever holds the body; taken here it would stop.
    wheelEnabled: contentHeight > height
    // The body never scrolls sideways; a hidden bar would still take the clicks under it.
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    // A dialog kept for its next opening starts that opening at the top.
    function scrollToTop() {
        if (contentItem)
            contentItem.contentY = 0
    }

    Column {
        id: column
        width: root.availableWidth
    }
}
