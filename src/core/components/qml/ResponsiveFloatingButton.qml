import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// The create button of a list: extended with its label from a parent width of 600, else icon only.
AbstractButton {
    id: root
    Accessible.name: label

    property string iconName: "add"
    property string label: ""
    property real parentWidth: parent ? parent.width : 0
    readonly property bool extended: Geometry.floatingButtonExtended(parentWidth)

    implicitWidth: extended ? row.implicitWidth + 32 : 56
    implicitHeight: 56

    background: Rectangle {
        radius: 16
        color: BrixoTheme.primaryContainer
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 12

            NamedIcon { name: root.iconName; size: 24; color: BrixoTheme.onPrimaryContainer }
            Text {
                visible: root.extended
                text: root.label
                font: BrixoTheme.labelLarge
                // White on the light theme, as a primary button's label.
                color: BrixoTheme.dark ? BrixoTheme.onPrimaryContainer : BrixoTheme.onPrimary
            }
        }
    }
}
