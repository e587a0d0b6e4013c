import QtQuick

// The separator between groups of the sample ticket.
Item {
    id: root

    property color color: "gray"

    implicitHeight: dashes.implicitHeight + 4

    Text {
        id: dashes
        y: 2
        width: parent.width
        clip: true
        text: "-------------------------------"
        font.family: "monospace"
        font.pixelSize: 10
        lineHeight: 1.4
        color: root.color
    }
}
