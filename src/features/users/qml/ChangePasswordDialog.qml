import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// Sets another user's password without the old one; the texts are taken as typed.
ResponsiveDialog {
    id: root

    property var commands: null
    property SnackbarHost snackbars: null

    function show(userId) {
        form.userId = userId
        newPassword.clear()
        confirmation.clear()
        tracker.reset()
        open()
    }

    objectName: "changePasswordDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sCambiarContrasena
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ChangePasswordForm {
        id: form
        commands: root.commands
        onSaved: message => {
            tracker.reset()
            root.finish(true)
            if (root.snackbars) root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }
    Component.onCompleted: tracker.watch([newPassword, confirmation])

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            PasswordField {
                id: newPassword
                Layout.fillWidth: true
                label: L10n.t.sNuevaContrasena
            }
            PasswordField {
                id: confirmation
                Layout.fillWidth: true
                label: L10n.t.sConfirmarContrasena2
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "savePassword"
            text: L10n.t.commonSave
            loading: form.busy
            onActivated: form.submit(newPassword.text, confirmation.text)
        }
    ]
}
