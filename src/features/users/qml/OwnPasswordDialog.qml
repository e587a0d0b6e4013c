import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// The signed-in user changes their own password, proving the current one; nothing is trimmed.
ResponsiveDialog {
    id: root

    property var commands: null
    property SnackbarHost snackbars: null

    function show(userId) {
        form.userId = userId
        current.clear()
        newPassword.clear()
        confirmation.clear()
        tracker.reset()
        open()
    }

    objectName: "ownPasswordDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sCambiarContrasena
    subtitle: L10n.t.sVerificaTuContrasenaActualEIngresaLaNueva
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    OwnPasswordForm {
        id: form
        commands: root.commands
        onSaved: message => {
            tracker.reset()
            root.finish(true)
            if (root.snackbars) root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }
    Component.onCompleted: tracker.watch([current, newPassword, confirmation])

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            PasswordField { id: current; Layout.fillWidth: true; label: L10n.t.sContrasenaActual }
            PasswordField { id: newPassword; Layout.fillWidth: true; label: L10n.t.sNuevaContrasena }
            PasswordField { id: confirmation; Layout.fillWidth: true; label: L10n.t.sConfirmarNuevaContrasena }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            text: L10n.t.commonSave
            iconName: "check"
            loading: form.busy
            onActivated: form.submit(current.text, newPassword.text, confirmation.text)
        }
    ]
}
