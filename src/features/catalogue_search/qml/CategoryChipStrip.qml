import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.Theme

pragma ComponentBehavior: Bound

// The categories as a row of chips, for narrow screens.
ListView {
    id: root

    property CategoryNavigatorModel navigator: null

    objectName: "categoryChipStrip"
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    model: navigator
    visible: navigator ? !navigator.failed : false

    BusyIndicator {
        parent: root
        anchors.centerIn: parent
        visible: root.navigator ? root.navigator.loading : false
        running: visible
        implicitWidth: 24
        implicitHeight: 24
    }

    delegate: Rectangle {
        id: chip

        required property int index
        required property string label
        required property string iconName
        required property var iconCode
        required property color entryColor
        required property bool selected

        height: ListView.view.height
        width: row.implicitWidth + 24
        radius: height / 2
        color: selected ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
        border.color: selected ? BrixoTheme.primary : BrixoTheme.outlineVariant
        Behavior on color { ColorAnimation { duration: 200 } }

        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6
            CategoryEntryIcon {
                iconName: chip.iconName
                iconCode: chip.iconCode
                size: 16
                color: chip.selected ? BrixoTheme.onPrimaryContainer
                                     : (chip.entryColor.a > 0 ? chip.entryColor : BrixoTheme.onSurfaceVariant)
            }
            Label {
                text: chip.label
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                color: chip.selected ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
            }
        }
        TapHandler { onTapped: root.navigator.choose(chip.index) }
        Accessible.role: Accessible.Button
        Accessible.name: chip.label
        Accessible.onPressAction: root.navigator.choose(chip.index)
    }
}
