import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// What a screen shows when it has nothing to list; the button needs both a label and an action.
Item {
    id: root

    property string iconName: "inbox"
    property string title: ""
    property string message: ""
    property string actionLabel: ""
    property bool hasAction: false

    signal actionTriggered()

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 0

        NamedIcon {
            Layout.alignment: Qt.AlignHCenter
            name: root.iconName
            size: 64
            color: BrixoTheme.outline
        }
        Text {
            Layout.topMargin: 16
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font: BrixoTheme.titleMedium
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.topMargin: 8
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        BrixoButton {
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
            visible: root.hasAction && root.actionLabel !== ""
            variant: BrixoButton.Outline
            iconName: "add"
            text: root.actionLabel
            onActivated: root.actionTriggered()
        }
    }
}
