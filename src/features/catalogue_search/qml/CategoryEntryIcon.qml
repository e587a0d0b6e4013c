import QtQuick
import Brixo.Components

// A navigator entry's icon: a named one for the fixed entries, the category's code otherwise.
Item {
    id: root

    property string iconName: ""
    property var iconCode: undefined
    property real size: 18
    property color color

    implicitWidth: size
    implicitHeight: size

    NamedIcon {
        anchors.centerIn: parent
        visible: root.iconName !== ""
        name: root.iconName !== "" ? root.iconName : "help_outline"
        size: root.size
        color: root.color
    }
    BrixoIcon {
        anchors.centerIn: parent
        visible: root.iconName === ""
        code: root.iconCode ?? 0
        size: root.size
        color: root.color
    }
}
