import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Theme

// The small placeholder of an empty search or panel section.
ColumnLayout {
    id: root

    property string iconName: "inbox"
    property string text: ""
    property string actionLabel: ""
    property bool hasAction: false
    readonly property color disabledColor: Qt.alpha(BrixoTheme.onSurface, 0.38)

    signal actionTriggered()

    spacing: 16

    NamedIcon {
        Layout.alignment: Qt.AlignHCenter
        name: root.iconName
        size: 50
        color: root.disabledColor
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: root.text
        font: BrixoTheme.bodyLarge
        color: root.disabledColor
    }
    BrixoButton {
        Layout.alignment: Qt.AlignHCenter
        visible: root.hasAction && root.actionLabel !== ""
        variant: BrixoButton.Ghost
        iconName: "add"
        text: root.actionLabel
        onActivated: root.actionTriggered()
    }
}
