import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Theme

// A table's item: its thumbnail, then its name over its code.
RowLayout {
    id: root

    property string name: ""
    property string code: ""
    property var images: []
    property string fallbackIcon: "inventory_2"

    signal imagesOpened()

    spacing: 6
    ItemThumbnail {
        objectName: "thumbnail_" + root.name
        images: root.images
        fallbackIcon: root.fallbackIcon
        onOpened: root.imagesOpened()
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: root.name
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: BrixoTheme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: root.code
            elide: Text.ElideRight
            font.pixelSize: 11
            color: BrixoTheme.onSurfaceVariant
        }
    }
}
