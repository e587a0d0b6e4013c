import QtQuick
import Brixo.Shell
import Brixo.Theme

// The root's rail: one destination per tab with every label shown. A greyed point of sale still takes the
// click, which the model refuses with its notice.
Rectangle {
    id: rail

    required property RootViewModel model

    color: BrixoTheme.surfaceContainerLow

    Column {
        anchors.top: parent.top
        anchors.topMargin: 8
        width: parent.width
        spacing: 4
        Repeater {
            model: rail.model.tabLabels
            delegate: NavigationDestination {
                required property int index
                required property string modelData
                width: rail.width
                height: 72
                label: modelData
                iconName: rail.model.tabIcons[index] ?? ""
                selected: index === rail.model.tabs.activeIndex
                greyed: index === rail.model.posIndex && !rail.model.turnOpen
                onClicked: rail.model.selectFromRail(index)
            }
        }
    }
}
