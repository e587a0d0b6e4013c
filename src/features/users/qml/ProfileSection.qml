import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A profile section: its title in the primary colour and its content, on a card unless compact.
Rectangle {
    id: root

    property bool compact: false
    property string title: ""
    property string iconName: ""
    default property alias content: column.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + (compact ? 0 : 32)
    radius: compact ? 0 : 12
    color: compact ? "transparent" : BrixoTheme.surfaceContainerLow

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: root.compact ? 0 : 16
        spacing: 8
        RowLayout {
            spacing: 8
            NamedIcon { name: root.iconName; size: 20; color: BrixoTheme.primary }
            Label { text: root.title; font.weight: Font.Bold; color: BrixoTheme.primary }
        }
    }
}
