import QtQuick
import QtQuick.Controls
import Brixo.L10n
import Brixo.Theme

// The handle of a reorderable card: the only place a drag starts. It moves `target` vertically while held.
Item {
    id: root

    property Item target: null
    readonly property bool active: area.drag.active

    signal started()
    signal ended()

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Grip
    Accessible.name: L10n.t.sArrastrarParaReordenar

    NamedIcon {
        anchors.centerIn: parent
        name: "drag_indicator"
        size: 20
        color: BrixoTheme.onSurfaceVariant
    }
    MouseArea {
        id: area
        objectName: "dragHandleArea"
        anchors.fill: parent
        cursorShape: Qt.OpenHandCursor
        hoverEnabled: true
        drag.target: root.target
        drag.axis: Drag.YAxis
        // The list and the pages around it scroll on a drag too: the handle keeps its own.
        preventStealing: true
        onPressed: root.started()
        onReleased: root.ended()
        onCanceled: root.ended()
        ToolTip.visible: containsMouse && !drag.active
        // A moved handle may not hear the pointer leave: the hint ends by itself.
        ToolTip.timeout: 3000
        ToolTip.text: L10n.t.sArrastrarParaReordenar
    }
}
