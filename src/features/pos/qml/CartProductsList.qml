import QtQuick
import QtQuick.Controls
import Brixo.Pos

// The shown cart's lines, built as they come into view, or EmptyCart without any. The model changes only
// the rows of changed lines, so the other entries keep their delegates.
Item {
    id: root

    required property CartPanelModel panel

    EmptyCart {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        visible: root.panel.lineCount === 0
    }

    ListView {
        id: list
        objectName: "cartLines"
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 8
        visible: root.panel.lineCount > 0
        clip: true
        model: root.panel.lines
        ScrollBar.vertical: ScrollBar {}
        delegate: CartLine {
            width: list.width
            panel: root.panel
        }
    }
}
