pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// Creates or edits a user: name, first password (creation only), role and, for an area worker, areas.
ResponsiveDialog {
    id: root

    property var commands: null
    property var repositories: null
    property SnackbarHost snackbars: null

    function showNew() {
        form.startNew()
        open()
    }
    function showEdit(user) {
        form.startEdit(user)
        open()
    }

    objectName: "userEditorDialog"
    sizeClass: Geometry.Small
    title: form.editing ? "Editar usuario" : "Agregar usuario"
    spokenTitle: form.editing ? L10n.t.userEditTitle : L10n.t.userAddTitle
    guard: UnsavedChangesGuard { tracker: form.tracker }

    UserForm {
        id: form
        commands: root.commands
        onSaved: root.finish(true)
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            BrixoTextInput {
                Layout.fillWidth: true
                label: L10n.t.sNombre2
                control: form.form.control("name")
                autofocus: true
            }
            BrixoTextInput {
                Layout.fillWidth: true
                visible: !form.editing
                label: L10n.t.sContrasena
                password: true
                control: form.form.control("password")
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "roleChoice"
                Layout.fillWidth: true
                model: form.roleLabels
                displayText: currentIndex < 0 ? L10n.t.sRol : currentText
                currentIndex: form.roleNames.indexOf(form.form.control("role").value ?? "")
                onActivated: index => form.chooseRole(form.roleNames[index])
            }
            AreaSelector {
                Layout.fillWidth: true
                visible: form.showsAreas
                repositories: root.repositories
                selectedIds: form.form.control("areaIds").value || []
                onToggled: (areaId, selected) => form.setAreaSelected(areaId, selected)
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
            objectName: "saveUser"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            enabled: form.form.valid && !form.busy
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
