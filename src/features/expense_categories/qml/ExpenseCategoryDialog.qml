import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.L10n
import Brixo.Theme

// Creates or edits an expense category: the name, the icon and the colour. created(name) follows a save
// with the stored name; a failed one stays open with its values.
ResponsiveDialog {
    id: root

    property var commands: null

    signal failed(string message)
    signal created(string name)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }
    function showEdit(category) {
        form.startEdit(category)
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }

    objectName: "expenseCategoryDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Medium
    title: form.editing ? L10n.t.sEditarCategoria : L10n.t.sNuevaCategoria
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ExpenseCategoryForm {
        id: form
        commands: root.commands
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
            root.created(savedName)
        }
        onFailed: message => root.failed(message)
    }

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                OutlinedField {
                    id: nameField
                    objectName: "expenseCategoryName"
                    Layout.fillWidth: true
                    label: L10n.t.sNombreDeLaCategoria
                    text: form.name
                    hasError: form.nameError !== ""
                    onTextEdited: form.name = text
                }
                Text {
                    objectName: "expenseCategoryNameError"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    visible: form.nameError !== ""
                    text: form.nameError
                    font: BrixoTheme.labelSmall
                    color: BrixoTheme.error
                }
            }
            BrixoIconPicker {
                Layout.fillWidth: true
                iconCode: form.iconCode
                pickerColor: form.tint
                onChanged: code => form.iconCode = code
            }
            BrixoColorPicker {
                Layout.fillWidth: true
                colorValue: form.colorValue
                onChanged: value => form.colorValue = value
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
            objectName: "saveExpenseCategory"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
