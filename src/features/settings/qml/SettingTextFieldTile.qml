import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Settings
import Brixo.Theme

// A labelled one-line settings field: Enter saves, leaving it saves once; a value stored elsewhere shows
// unless it is what the field already holds.
RowLayout {
    id: root

    required property string label
    required property string iconName
    required property string helpText
    required property string stored
    readonly property alias field: input

    signal save(string text)

    spacing: 8
    Layout.fillWidth: true

    SettingTextField {
        id: rules
        stored: root.stored
        onSave: text => root.save(text)
    }

    NamedIcon {
        name: root.iconName
        size: 24
        color: BrixoTheme.onSurfaceVariant
    }
    OutlinedField {
        id: input
        objectName: "settingField_" + root.label
        Layout.fillWidth: true
        label: root.label
        text: rules.text
        onTextEdited: rules.text = text
        onAccepted: rules.enterPressed()
        onActiveFocusChanged: rules.focusChanged(activeFocus)
    }
    SettingsInfoButton { helpText: root.helpText }
}
