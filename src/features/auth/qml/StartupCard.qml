import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A tappable mode card: an icon in a tinted square, a bold title, a description and a forward arrow.
ItemDelegate {
    id: card
    Accessible.name: title
    Accessible.description: description

    property string iconName: ""
    property string title: ""
    property string description: ""
    property color tint: BrixoTheme.primary

    padding: 16
    background: Rectangle {
        radius: 12
        color: card.hovered ? Qt.alpha(card.tint, 0.06) : BrixoTheme.surfaceContainerLow
        border.width: 1
        border.color: BrixoTheme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: 12
            color: Qt.alpha(card.tint, 0.12)
            NamedIcon { anchors.centerIn: parent; name: card.iconName; size: 28; color: card.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: card.title
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: card.tint
            }
            Text {
                Layout.fillWidth: true
                text: card.description
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
        NamedIcon { name: "chevron_right"; size: 18; color: BrixoTheme.onSurfaceVariant }
    }
}
