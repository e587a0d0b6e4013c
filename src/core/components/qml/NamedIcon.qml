import QtQuick
import Brixo.Components
import Brixo.Theme

// An icon the screen names ("close", "search"), from the same font as the stored codes.
Text {
    property string name: "help_outline"
    property real size: 24

    text: Icons.named(name)
    font.family: Icons.fontFamily()
    font.pixelSize: size
    color: BrixoTheme.onSurface
}
