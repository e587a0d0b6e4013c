import QtQuick
import QtQuick.Controls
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
            Accessible.name: displayText
            objectName: "settingChoice_" + root.label
            Layout.fillWidth: true
            model: root.labels
            currentIndex: root.selectedIndex
            onActivated: index => { if (index >= 0) root.chosen(index) }
        }
        SettingsInfoButton { helpText: root.helpText }
    }
}
