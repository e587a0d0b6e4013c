import QtQuick
import Brixo.Shell
import Brixo.Theme

// The root's bottom bar below 600 wide: equal items in a row; the point of sale without an open turn is
// disabled, so it does not react at all.
Rectangle {
    id: bar

    required property RootViewModel model

    color: BrixoTheme.surfaceContainer
    Behavior on color { ColorAnimation { duration: 200 } }

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.model.tabLabels
            delegate: NavigationDestination {
                required property int index
                required property string modelData
                width: bar.width / Math.max(1, bar.model.tabLabels.length)
                height: bar.height
                label: modelData
                iconName: bar.model.tabIcons[index] ?? ""
                selected: index === bar.model.tabs.activeIndex
                greyed: index === bar.model.posIndex && !bar.model.turnOpen
                enabled: !greyed
                onClicked: bar.model.selectFromBar(index)
            }
        }
    }
}
