import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// All pictures of an item one under the other, whole; a picture that cannot be decoded shows the
// broken-image area.
DialogFrame {
    id: root

    property var images: []

    function show(name, images) {
        title = name
        root.images = images
        open()
    }

    objectName: "itemImagesDialog"
    sizeClass: Geometry.Small

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.images
                delegate: Item {
                    id: entry
                    required property var modelData
                    Layout.fillWidth: true
                    readonly property bool broken: String(modelData) === "" || image.status === Image.Error
                    Layout.preferredHeight: broken ? 120
                        : image.implicitWidth > 0 ? width * image.implicitHeight / image.implicitWidth : 120
                    Image {
                        id: image
                        anchors.fill: parent
                        visible: status === Image.Ready
                        source: entry.modelData
                        fillMode: Image.PreserveAspectFit
                    }
                    Rectangle {
                        objectName: "brokenImage"
                        anchors.fill: parent
                        visible: entry.broken
                        radius: 8
                        color: BrixoTheme.surfaceContainerHighest
                        NamedIcon {
                            anchors.centerIn: parent
                            name: "broken_image"
                            size: 48
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
