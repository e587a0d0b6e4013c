import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// An item line of the sample ticket: the label, a dot leader cut at the free width, the amount.
Item {
    id: root

    required property string label
    required property string leader
    required property string amount

    implicitHeight: row.implicitHeight + 2

    RowLayout {
        id: row
        y: 1
        width: parent.width
        spacing: 0
        Text {
            text: root.label
            font.family: "monospace"
            font.pixelSize: 10
            lineHeight: 1.4
            color: BrixoTheme.onSurface
        }
        Text {
            Layout.fillWidth: true
            clip: true
            text: root.leader
            font.family: "monospace"
            font.pixelSize: 10
            lineHeight: 1.4
            color: BrixoTheme.onSurfaceVariant
        }
        Text {
            text: root.amount
            font.family: "monospace"
            font.pixelSize: 10
            lineHeight: 1.4
            color: BrixoTheme.onSurface
        }
    }
}
