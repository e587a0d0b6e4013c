import QtQuick
import Brixo.Components
import Brixo.Theme

// A cart line's square picture, cropped to cover, or a placeholder icon while the product has none.
Rectangle {
    id: root

    required property url source
    required property string placeholderIcon
    property int side: 48

    implicitWidth: side
    implicitHeight: side
    radius: 8
    clip: true
    color: BrixoTheme.surfaceContainerHigh

    NamedIcon {
        objectName: "picturePlaceholder"
        anchors.centerIn: parent
        visible: root.source.toString() === ""
        name: root.placeholderIcon
        size: root.side / 2
        color: BrixoTheme.onSurfaceVariant
    }
    Image {
        anchors.fill: parent
        visible: root.source.toString() !== ""
        source: root.source
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(root.side * 2, root.side * 2)
        asynchronous: true
    }
}
