import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// A total row of the sample ticket: the label at the left, the amount in bold at the right.
Item {
    id: root

    required property string label
    required property string amount

    implicitHeight: row.implicitHeight + 4

    RowLayout {
        id: row
        y: 2
        width: parent.width
        Text {
            Layout.fillWidth: true
            text: root.label
            elide: Text.ElideRight
            font.family: "monospace"
            font.pixelSize: 10
            lineHeight: 1.4
            color: BrixoTheme.onSurface
        }
        Text {
            text: root.amount
            font.family: "monospace"
            font.pixelSize: 10
            font.bold: true
            lineHeight: 1.4
            color: BrixoTheme.onSurface
        }
    }
}
