import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// A filter chip that keeps no state: a tap asks for the opposite of selected.
Rectangle {
    id: root

    property bool selected: false
    property string label: ""
    property string iconName: ""
    property bool iconFilled: false
    property real iconSize: 18

    signal selectedRequested(bool selected)

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 8
    color: selected ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.selectedRequested(!root.selected)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6

        NamedIcon {
            visible: root.iconName !== ""
            name: root.iconName
            filled: root.iconFilled
            size: root.iconSize
            color: label.color
        }
        Text {
            id: label
            text: root.label
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 13
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            color: root.selected ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
        }
    }

    TapHandler {
        onTapped: root.selectedRequested(!root.selected)
    }
}
