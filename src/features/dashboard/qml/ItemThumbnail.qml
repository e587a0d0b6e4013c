import QtQuick
import Brixo.Components
import Brixo.Theme

// A row's first picture, cropped to 36 px; the icon box when it has none or it cannot be decoded. Tapping
// a picture opens all of them.
Item {
    id: root

    property string name: ""
    property var images: []
    property string fallbackIcon: "inventory_2"
    readonly property bool hasImages: images.length > 0
    readonly property bool decoded: hasImages && picture.status === Image.Ready
    Accessible.role: hasImages ? Accessible.Button : Accessible.Graphic
    Accessible.name: name

    signal opened()

    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        objectName: "thumbnailFallback"
        anchors.fill: parent
        radius: 6
        visible: !root.decoded
        color: BrixoTheme.surfaceContainerHighest
        NamedIcon {
            anchors.centerIn: parent
            name: root.fallbackIcon
            size: 18
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Image {
        id: picture
        objectName: "thumbnailImage"
        anchors.fill: parent
        visible: root.decoded
        source: root.hasImages ? root.images[0] : ""
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 72
        sourceSize.height: 72
        asynchronous: true
    }
    TapHandler {
        enabled: root.hasImages
        onTapped: root.opened()
    }
}
