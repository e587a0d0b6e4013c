import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// An outlined password field with a lock in front and a visibility toggle at the end.
OutlinedField {
    id: root

    property bool shown: false

    echoMode: shown ? TextInput.Normal : TextInput.Password
    passwordCharacter: "•"
    leftPadding: 44
    rightPadding: 48

    NamedIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "lock"
        size: 20
        color: BrixoTheme.onSurfaceVariant
    }
    ToolButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        Accessible.name: root.shown ? L10n.t.sOcultarContrasena : L10n.t.sMostrarContrasena
        onClicked: root.shown = !root.shown
        contentItem: NamedIcon {
            name: root.shown ? "visibility_off" : "visibility"
            size: 20
            color: BrixoTheme.onSurfaceVariant
        }
    }
}
