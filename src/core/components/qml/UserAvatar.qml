import QtQuick
import Brixo.Components
import Brixo.Theme

// A user's picture in a circle, or the initials of the name when there is none or it cannot be read.
Item {
    id: root

    property string name: ""
    property string avatarPath: ""
    property real diameter: 32
    property bool bordered: false
    readonly property url source: Geometry.avatarSource(avatarPath)

    implicitWidth: diameter
    implicitHeight: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        clip: true
        color: BrixoTheme.primaryContainer
        border.width: root.bordered ? 2 : 0
        border.color: BrixoTheme.outlineVariant

        Text {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            text: Geometry.initials(root.name)
            font.family: BrixoTheme.fontFamily
            font.pixelSize: root.diameter * 0.4
            font.weight: Font.DemiBold
            color: BrixoTheme.onPrimaryContainer
        }
        Image {
            id: picture
            anchors.fill: parent
            anchors.margins: root.bordered ? 2 : 0
            source: root.source
            sourceSize: Qt.size(root.diameter * 2, root.diameter * 2)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: false
        }
    }
}
