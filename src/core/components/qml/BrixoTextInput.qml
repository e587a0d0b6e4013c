import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme

// A text field bound to a form control, with the message of its first failing rule.
ColumnLayout {
    id: root

    property FormControl control: null
    property string label: ""
    property bool password: false
    property bool obscured: password
    property bool autofocus: false
    property var messages: ({ required: L10n.t.validationRequired,
                              mustMatch: L10n.t.sLasContrasenasNoCoinciden })
    readonly property string errorText: control && control.touched && control.firstError !== ""
                                        ? (messages[control.firstError] ?? "") : ""
    property alias field: field

    signal submitted()

    spacing: 4

    OutlinedField {
        id: field
        Layout.fillWidth: true
        label: root.label
        hasError: root.errorText !== ""
        focus: root.autofocus
        echoMode: root.obscured ? TextInput.Password : TextInput.Normal
        rightPadding: root.password ? 48 : 16
        text: root.control ? (root.control.value ?? "") : ""
        onTextEdited: if (root.control) root.control.value = text
        onEditingFinished: if (root.control) root.control.touched = true
        onAccepted: root.submitted()

        ToolButton {
            visible: root.password
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: root.obscured ? L10n.t.sMostrarContrasena : L10n.t.sOcultarContrasena
            Accessible.name: ToolTip.text
            onClicked: root.obscured = !root.obscured
            contentItem: NamedIcon {
                name: root.obscured ? "visibility" : "visibility_off"
                size: 20
                color: BrixoTheme.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Text {
        visible: root.errorText !== ""
        text: root.errorText
        color: BrixoTheme.error
        font: BrixoTheme.labelMedium
    }
}
