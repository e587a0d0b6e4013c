import QtQuick
import QtQuick.Controls
import Brixo.Theme

// The outlined text field of the theme: radius 8; 1 pixel at rest, 2 when focused; error colours when
// the field shows a message. Qt's Material 2 style has no such field.
TextField {
    id: root

    property string label: ""
    property bool hasError: false

    font: BrixoTheme.bodyLarge
    color: BrixoTheme.onSurface
    placeholderText: label
    Accessible.name: label !== "" ? label : placeholderText
    // A password field is announced as one and its characters are not spoken; Qt then gives it no name, so
    // the label is its description too.
    Accessible.passwordEdit: echoMode === TextInput.Password || echoMode === TextInput.PasswordEchoOnEdit
    Accessible.description: label !== "" ? label : placeholderText
    placeholderTextColor: BrixoTheme.onSurfaceVariant
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: root.activeFocus ? 2 : 1
        border.color: root.hasError ? BrixoTheme.error
                                    : (root.activeFocus ? BrixoTheme.primary : BrixoTheme.outlineVariant)
    }
}
