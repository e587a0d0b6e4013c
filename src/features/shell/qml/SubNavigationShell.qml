pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Shell
import Brixo.Theme

// A module's pages behind an inner rail (collapsible, the choice kept per title) or, narrow, a chip row.
Item {
    id: shell

    required property string title
    required property var labels
    required property SubNavigationState state
    property int activeIndex: 0
    property Component page

    readonly property int layout: ShellLayout.inner(width, collapsedChoice)
    property var collapsedChoice: state.collapsed(title)

    Connections {
        target: shell.state
        function onChanged(key) {
            if (key === shell.title)
                shell.collapsedChoice = shell.state.collapsed(shell.title);
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: shell.layout !== ShellLayout.Chips

        Rectangle {
            objectName: "subNavigationRail"
            Layout.fillHeight: true
            Layout.preferredWidth: shell.layout === ShellLayout.RailExtended ? 256 : 72
            color: BrixoTheme.surface
            Behavior on Layout.preferredWidth { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 16
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: shell.layout === ShellLayout.RailExtended ? 12 : 0
                    Label {
                        Layout.fillWidth: true
                        visible: shell.layout === ShellLayout.RailExtended
                        text: shell.title
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        color: BrixoTheme.primary
                    }
                    ToolButton {
                        objectName: "collapseButton"
                        Layout.alignment: Qt.AlignHCenter
                        text: "\u2039"
                        rotation: shell.layout === ShellLayout.RailExtended ? 0 : 180
                        Behavior on rotation { NumberAnimation { duration: 250 } }
                        onClicked: shell.state.setCollapsed(shell.title, shell.layout === ShellLayout.RailExtended)
                    }
                }
                ListView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: shell.labels
                    delegate: ItemDelegate {
                        required property int index
                        required property string modelData
                        width: ListView.view.width
                        text: shell.layout === ShellLayout.RailExtended ? modelData : modelData.charAt(0)
                        highlighted: index === shell.activeIndex
                        font.pixelSize: highlighted ? 14 : 12
                        onClicked: shell.activeIndex = index
                    }
                }
            }
        }
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: BrixoTheme.outlineVariant
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: shell.layout !== ShellLayout.Chips ? shell.page : null
        }
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: shell.layout === ShellLayout.Chips

        ListView {
            objectName: "subNavigationChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            orientation: ListView.Horizontal
            leftMargin: 8
            rightMargin: 8
            spacing: 8
            clip: true
            model: shell.labels
            delegate: Button {
                required property int index
                required property string modelData
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                checkable: true
                checked: index === shell.activeIndex
                flat: !checked
                text: modelData
                onClicked: shell.activeIndex = index
            }
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: shell.layout === ShellLayout.Chips ? shell.page : null
        }
    }
}
