import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Customers
import Brixo.L10n
import Brixo.Theme

// Creates or edits a customer with its default discount. Saving checks the fields and shows each
// message under its field.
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
    function showEdit(customer) {
        form.startEdit(customer)
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }

    objectName: "customerDialog"
    sizeClass: Geometry.Small
    title: form.editing ? "Editar Cliente" : "Nuevo Cliente"
    spokenTitle: form.editing ? L10n.t.customerEditTitle : L10n.t.sNuevoCliente
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    CustomerForm {
        id: form
        repositories: root.repositories
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    component FieldError: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.topMargin: -12
        visible: text !== ""
        font: BrixoTheme.labelSmall
        color: BrixoTheme.error
    }

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            OutlinedField {
                id: nameField
                objectName: "customerName"
                Layout.fillWidth: true
                label: L10n.t.sNombre
                hasError: form.nameError !== ""
                text: form.name
                onTextEdited: form.name = text
            }
            FieldError { objectName: "customerNameError"; text: form.nameError }
            OutlinedField {
                objectName: "customerPhone"
                Layout.fillWidth: true
                label: L10n.t.sTelefono
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: form.phone
                onTextEdited: form.phone = text
            }
            OutlinedField {
                objectName: "customerEmail"
                Layout.fillWidth: true
                label: L10n.t.sEmail
                inputMethodHints: Qt.ImhEmailCharactersOnly
                hasError: form.emailError !== ""
                text: form.email
                onTextEdited: form.email = text
            }
            FieldError { objectName: "customerEmailError"; text: form.emailError }
            OutlinedField {
                objectName: "customerAddress"
                Layout.fillWidth: true
                label: L10n.t.sDireccion
                text: form.address
                onTextEdited: form.address = text
            }
            TextArea {
                Accessible.name: placeholderText
                objectName: "customerNotes"
                Layout.fillWidth: true
                Layout.preferredHeight: 72
                placeholderText: L10n.t.sNotas
                wrapMode: TextEdit.Wrap
                text: form.notes
                onTextChanged: form.notes = text
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: L10n.t.sTipoDeDescuento
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onSurfaceVariant
                }
                ComboBox {
                    Accessible.name: displayText
                    objectName: "customerDiscountType"
                    Layout.fillWidth: true
                    model: form.discountTypeLabels
                    currentIndex: form.discountTypeIndex
                    onActivated: index => form.discountTypeIndex = index
                }
            }
            OutlinedField {
                id: discountValue
                objectName: "customerDiscountValue"
                Layout.fillWidth: true
                visible: form.discountTypeIndex > 0
                label: form.discountValueLabel
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                hasError: form.discountError !== ""
                text: form.discountValue
                onTextEdited: {
                    form.discountValue = text
                    if (text !== form.discountValue)
                        text = form.discountValue
                }
            }
            FieldError {
                objectName: "customerDiscountError"
                text: discountValue.visible ? form.discountError : ""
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
            objectName: "saveCustomer"
            text: L10n.t.commonSave
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
