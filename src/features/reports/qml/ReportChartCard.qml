import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A chart of a report view in its card: the icon and title, a tinted note on how to read it, the chart.
ReportCardFrame {
    id: root

    required property string title
    required property string icon
    required property string description
    property Component chart: null

    ColumnLayout {
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            NamedIcon { name: root.icon; size: 22; color: BrixoTheme.primary }
            Text {
                Layout.fillWidth: true
                text: root.title
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.weight: Font.DemiBold
                color: BrixoTheme.onSurface
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: note.implicitHeight + 16
            radius: 8
            color: Qt.alpha(BrixoTheme.primaryContainer, 0.3)
            RowLayout {
                id: note
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                NamedIcon { Layout.alignment: Qt.AlignTop; name: "info"; size: 16; color: BrixoTheme.onSurfaceVariant }
                Text {
                    Layout.fillWidth: true
                    text: root.description
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
        Loader {
            Layout.fillWidth: true
            sourceComponent: root.chart
        }
    }
}
