import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// A section heading: the icon at 20 in the primary colour, 8 pixels, the text in bold title style.
RowLayout {
    id: root

    property string iconName: ""
    property string text: ""

    spacing: 8

    NamedIcon {
        name: root.iconName
        size: 20
        color: BrixoTheme.primary
    }
    Text {
        Layout.fillWidth: true
        text: root.text
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Bold
        color: BrixoTheme.primary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
