import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Suppliers

// Creates or edits a supplier. The fields check nothing while typing; a refused save says why in a
// snackbar and keeps the dialog open as typed.
ResponsiveDialog {
    id: root

    property var repositories: null

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }
    function showEdit(supplier) {
        form.startEdit(supplier)
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }

    objectName: "supplierDialog"
    sizeClass: Geometry.Small
    title: form.editing ? "Editar Proveedor" : "Nuevo Proveedor"
    spokenTitle: form.editing ? L10n.t.supplierEditTitle : L10n.t.sNuevoProveedor
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    SupplierForm {
        id: form
        repositories: root.repositories
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            OutlinedField {
                id: nameField
                objectName: "supplierName"
                Layout.fillWidth: true
                label: L10n.t.sNombre
                text: form.name
                onTextEdited: form.name = text
            }
            OutlinedField {
                objectName: "supplierContact"
                Layout.fillWidth: true
                label: L10n.t.sContacto
                text: form.contact
                onTextEdited: form.contact = text
            }
            OutlinedField {
                objectName: "supplierPhone"
                Layout.fillWidth: true
                label: L10n.t.sTelefono
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: form.phone
                onTextEdited: form.phone = text
            }
            OutlinedField {
                objectName: "supplierEmail"
                Layout.fillWidth: true
                label: L10n.t.sEmail
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: form.email
                onTextEdited: form.email = text
            }
            OutlinedField {
                objectName: "supplierAddress"
                Layout.fillWidth: true
                label: L10n.t.sDireccion
                text: form.address
                onTextEdited: form.address = text
            }
            TextArea {
                Accessible.name: placeholderText
                objectName: "supplierNotes"
                Layout.fillWidth: true
                Layout.preferredHeight: 72
                placeholderText: L10n.t.sNotas
                wrapMode: TextEdit.Wrap
                text: form.notes
                onTextChanged: form.notes = text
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
            objectName: "saveSupplier"
            text: L10n.t.commonSave
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
