import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Theme

// An entry of the user menu: the icon and 8 after it the text, 48 high.
MenuItem {
    id: entry

    property string iconName: ""
    property color tint: BrixoTheme.onSurface
    Accessible.name: text

    height: 48
    contentItem: Row {
        spacing: 8
        NamedIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            size: 20
            color: entry.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 14
            color: entry.tint
        }
    }
}
