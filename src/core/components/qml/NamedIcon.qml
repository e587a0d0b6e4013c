import QtQuick
import Brixo.Components
import Brixo.Theme

// An icon the screen names ("close", "search"), from the same font as the stored codes; filled draws the
// filled variant, as a selected destination does.
Text {
    property string name: "help_outline"
    property real size: 24
    property bool filled: false

    text: filled ? Icons.filled(name) : Icons.named(name)
    font.family: filled ? Icons.filledFontFamily() : Icons.fontFamily()
    font.pixelSize: size
    color: BrixoTheme.onSurface
}
