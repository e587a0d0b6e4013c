pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// A module's pages behind an inner rail (collapsible, the choice kept per title) or, narrow, a chip row.
// The page stays the same item when the width switches between the two.
Item {
    id: shell

    required property string title
    // What a screen reader says for the title, where the shown title is the same in every language.
    property string spokenTitle: title
    required property var labels
    required property SubNavigationState state
    // Per destination the icon names [unselected, selected]; the selected one is drawn filled.
    property var icons: []
    property string moduleIcon: ""
    property int activeIndex: 0
    property Component page

    readonly property int layout: ShellLayout.inner(width, collapsedChoice)
    property var collapsedChoice: state.collapsed(title)

    function iconOf(index, selected) {
        const pair = icons[index]
        return pair ? pair[selected ? 1 : 0] : ""
    }

    Connections {
        target: shell.state
        function onChanged(key) {
            if (key === shell.title)
                shell.collapsedChoice = shell.state.collapsed(shell.title);
        }
    }

    Rectangle {
        id: rail
        objectName: "subNavigationRail"
        visible: shell.layout !== ShellLayout.Chips
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: shell.layout === ShellLayout.RailExtended ? 256 : 72
        color: BrixoTheme.surface
        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 16
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: shell.layout === ShellLayout.RailExtended ? 12 : 0
                spacing: 12
                clip: true
                NamedIcon {
                    visible: shell.layout === ShellLayout.RailExtended && shell.moduleIcon !== ""
                    name: shell.moduleIcon
                    size: 32
                    color: BrixoTheme.primary
                }
                Label {
                    Layout.fillWidth: true
                    visible: shell.layout === ShellLayout.RailExtended
                    text: shell.title
                    Accessible.name: shell.spokenTitle
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: BrixoTheme.primary
                }
                ToolButton {
                    objectName: "collapseButton"
                    Accessible.name: L10n.t.sMenu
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
                    id: destination
                    required property int index
                    required property string modelData
                    readonly property bool extended: shell.layout === ShellLayout.RailExtended
                    objectName: "railDestination"
                    Accessible.name: modelData
                    Accessible.role: Accessible.PageTab
                    width: ListView.view.width
                    highlighted: index === shell.activeIndex
                    ToolTip.visible: !extended && hovered
                    ToolTip.text: modelData
                    background: Rectangle {
                        radius: 28
                        color: destination.highlighted ? BrixoTheme.primaryContainer
                                                       : (destination.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.08)
                                                                              : "transparent")
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        NamedIcon {
                            objectName: "destinationIcon"
                            Layout.alignment: destination.extended ? Qt.AlignVCenter : Qt.AlignCenter
                            name: shell.iconOf(destination.index, destination.highlighted)
                            filled: destination.highlighted
                            visible: name !== ""
                            size: destination.highlighted ? 28 : 24
                            color: destination.highlighted ? BrixoTheme.onPrimaryContainer
                                                           : BrixoTheme.onSurfaceVariant
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: destination.extended
                            text: destination.modelData
                            elide: Text.ElideRight
                            font.pixelSize: destination.highlighted ? 14 : 12
                            font.weight: destination.highlighted ? Font.DemiBold : Font.Normal
                            color: destination.highlighted ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                        }
                    }
                    onClicked: shell.activeIndex = index
                }
            }
        }
    }
    Rectangle {
        visible: rail.visible
        anchors.left: rail.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: BrixoTheme.outlineVariant
    }
    Rectangle {
        id: chips
        visible: shell.layout === ShellLayout.Chips
        anchors.left: parent.left
        anchors.right: parent.right
        height: 48
        color: BrixoTheme.surface
        Behavior on color { ColorAnimation { duration: 200 } }

        ListView {
            objectName: "subNavigationChips"
            anchors.fill: parent
            orientation: ListView.Horizontal
            leftMargin: 8
            rightMargin: 8
            topMargin: 6
            bottomMargin: 6
            spacing: 8
            clip: true
            model: shell.labels
            // The view scrolls its current item into sight, so the open section's chip is never off the strip.
            currentIndex: shell.activeIndex
            delegate: BrixoFilterChip {
                required property int index
                required property string modelData
                objectName: "destinationChip"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                selected: index === shell.activeIndex
                label: modelData
                iconName: shell.iconOf(index, selected)
                iconFilled: selected
                iconSize: 16
                onSelectedRequested: shell.activeIndex = index
            }
        }
    }
    Loader {
        x: rail.visible ? rail.width + 1 : 0
        y: chips.visible ? chips.height : 0
        width: shell.width - x
        height: shell.height - y
        sourceComponent: shell.page
    }
}
