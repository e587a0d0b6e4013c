import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A settings section: its icon and title in the primary colour, then its rows.
Rectangle {
    id: root

    required property string title
    required property string iconName
    default property alias rows: column.data

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.width: 1
    border.color: BrixoTheme.outlineVariant

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            spacing: 8
            NamedIcon {
                name: root.iconName
                size: 20
                color: BrixoTheme.primary
            }
            Label {
                Layout.fillWidth: true
                text: root.title
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
                color: BrixoTheme.primary
            }
        }
    }
}
