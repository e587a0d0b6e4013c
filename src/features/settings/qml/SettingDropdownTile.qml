import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A labelled drop-down of settings values: choosing an entry hands its index over.
ColumnLayout {
    id: root

    required property string label
    required property string iconName
    required property string helpText
    required property var labels
    // What a screen reader says for each entry, where the shown labels are the same in every language.
    property var spokenLabels: labels
    required property int selectedIndex

    signal chosen(int index)

    spacing: 4
    Layout.fillWidth: true

    Label {
        text: root.label
        font: BrixoTheme.labelMedium
        color: BrixoTheme.onSurfaceVariant
    }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        NamedIcon {
            name: root.iconName
            size: 24
            color: BrixoTheme.onSurfaceVariant
        }
        ComboBox {
            id: choice
            Accessible.name: root.label
            objectName: "settingChoice_" + root.label
            Layout.fillWidth: true
            model: root.labels
            currentIndex: root.selectedIndex
            onActivated: index => { if (index >= 0) root.chosen(index) }
            // The style's own entry, named for a screen reader.
            delegate: MenuItem {
                required property int index
                required property var modelData
                width: ListView.view.width
                text: modelData
                Accessible.name: root.spokenLabels[index] ?? text
                Material.foreground: choice.currentIndex === index ? ListView.view.contentItem.Material.accent
                                                                   : ListView.view.contentItem.Material.foreground
                highlighted: choice.highlightedIndex === index
                hoverEnabled: choice.hoverEnabled
            }
        }
        SettingsInfoButton { helpText: root.helpText }
    }
}
