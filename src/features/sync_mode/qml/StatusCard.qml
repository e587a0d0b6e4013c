import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// One card of the status screen: its title with an icon in the primary colour, then its rows. The header's
// right end holds what the card puts in `trailing`.
Rectangle {
    id: root

    property string title: ""
    property string iconName: ""
    property bool iconFilled: false
    default property alias content: body.data
    property alias trailing: trailingRow.data

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.width: 1
    border.color: BrixoTheme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            NamedIcon { name: root.iconName; filled: root.iconFilled; size: 20; color: BrixoTheme.primary }
            Text {
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.bold: true
                color: BrixoTheme.primary
            }
            RowLayout { id: trailingRow; spacing: 4 }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 4
        }
    }
}
