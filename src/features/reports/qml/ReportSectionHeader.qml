import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A section of a report view: its icon on a tinted tile, its title and a line under it.
RowLayout {
    id: root

    required property string icon
    required property string title
    required property string subtitle

    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 40
        implicitHeight: 40
        radius: 10
        // A tint: the light theme's primary icon is unreadable on the full container colour.
        color: Qt.alpha(BrixoTheme.primaryContainer, 0.3)
        NamedIcon {
            objectName: "sectionIcon"
            anchors.centerIn: parent
            name: root.icon
            size: 22
            color: BrixoTheme.primary
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: root.title
            font.family: BrixoTheme.titleMedium.family
            font.pixelSize: BrixoTheme.titleMedium.pixelSize
            font.bold: true
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: root.subtitle
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
