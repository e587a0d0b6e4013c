import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A read-only date field: its label over the picked day, or the text for none in the outline colour.
// A tap asks for the day picker.
Rectangle {
    id: root

    property string label: ""
    property string iconName: "calendar_today"
    property string dateText: ""
    property string noneText: ""

    signal tapped()

    implicitHeight: 56
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: BrixoTheme.outlineVariant

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        NamedIcon { name: root.iconName; size: 20; color: BrixoTheme.onSurfaceVariant }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: root.label
                font: BrixoTheme.labelSmall
                color: BrixoTheme.onSurfaceVariant
                elide: Text.ElideRight
            }
            Text {
                objectName: "dateValue"
                Layout.fillWidth: true
                text: root.dateText !== "" ? root.dateText : root.noneText
                font: BrixoTheme.bodyLarge
                color: root.dateText !== "" ? BrixoTheme.onSurface : BrixoTheme.outline
                elide: Text.ElideRight
            }
        }
    }
    TapHandler { onTapped: root.tapped() }
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.description: root.dateText !== "" ? root.dateText : root.noneText
    Accessible.onPressAction: root.tapped()
}
