import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One data set's row: icon, title and subtitle, and a control that follows its read: a loading indicator,
// "Reintentar" after a failure, "Exportar" once loaded.
Item {
    id: root

    required property var tile
    // "loading", "error" or "loaded".
    property string status: "loading"

    signal retry()
    signal exportRequested()

    objectName: "tile_" + tile.key
    implicitHeight: Math.max(64, row.implicitHeight + 16)

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 16

        NamedIcon { name: root.tile.icon; size: 24; color: BrixoTheme.onSurfaceVariant }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.tile.title
                elide: Text.ElideRight
                font: BrixoTheme.bodyLarge
                color: BrixoTheme.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: root.tile.subtitle
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
        BusyIndicator {
            objectName: "loading"
            visible: root.status === "loading"
            running: visible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
        }
        BrixoButton {
            objectName: "retryButton"
            visible: root.status === "error"
            variant: BrixoButton.Outline
            size: BrixoButton.Small
            iconName: "refresh"
            text: L10n.t.commonRetry
            onActivated: root.retry()
        }
        BrixoButton {
            objectName: "exportButton"
            visible: root.status === "loaded"
            size: BrixoButton.Small
            iconName: "download"
            text: L10n.t.commonExport
            onActivated: root.exportRequested()
        }
    }
}
