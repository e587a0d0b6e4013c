import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// One section card: its icon and title in the primary colour, then its tiles one under the other.
Rectangle {
    id: root

    required property var section
    required property var statuses

    signal retry(int tile)
    signal exportRequested(int tile)

    implicitHeight: content.implicitHeight + 16
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.width: 1
    border.color: BrixoTheme.outlineVariant

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        RowLayout {
            Layout.bottomMargin: 8
            spacing: 8
            NamedIcon { name: root.section.icon; size: 20; color: BrixoTheme.primary }
            Text {
                text: root.section.title
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.bold: true
                color: BrixoTheme.primary
            }
        }
        Repeater {
            model: root.section.tiles
            DataExportTile {
                required property var modelData
                Layout.fillWidth: true
                tile: modelData
                status: root.statuses[modelData.index]
                onRetry: root.retry(modelData.index)
                onExportRequested: root.exportRequested(modelData.index)
            }
        }
    }
}
