import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Theme

// A dashboard table's headings in columns of the given shares, with a thin line under them.
ColumnLayout {
    id: root

    required property var headings
    required property var weights
    readonly property real totalWeight: weights.reduce((sum, w) => sum + w, 0)

    function columnWidth(column) {
        return width * weights[column] / totalWeight
    }

    spacing: 6
    Row {
        Layout.fillWidth: true
        Repeater {
            model: root.headings
            delegate: Label {
                required property string modelData
                required property int index
                width: root.columnWidth(index)
                text: modelData
                elide: Text.ElideRight
                font.pixelSize: 12
                font.bold: true
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }
    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 0.5; color: BrixoTheme.outlineVariant }
}
