import QtQuick
import Brixo.Components
import Brixo.Theme

// A stored icon code: a glyph of the icon font, or a payment brand's logo in its own colours.
Item {
    id: root

    property int code: 0
    property real size: 24
    property color color: BrixoTheme.onSurface
    readonly property url brandSource: Icons.brandAsset(root.code)

    implicitWidth: size
    implicitHeight: size

    Text {
        anchors.centerIn: parent
        visible: root.brandSource.toString() === ""
        text: Icons.glyph(root.code)
        font.family: Icons.fontFamily()
        font.pixelSize: root.size
        color: root.color
    }

    Image {
        anchors.fill: parent
        visible: root.brandSource.toString() !== ""
        source: root.brandSource
        sourceSize: Qt.size(root.size, root.size)
        fillMode: Image.PreserveAspectFit
    }
}
