import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.ProductCategories
import Brixo.Theme

// Creates or edits a category: the name, the icon and the colour. A tap outside closes it, after the
// discard question when something changed.
ResponsiveDialog {
    id: root

    property var commands: null

    signal failed(string message)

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

    objectName: "categoryDialog"
    sizeClass: Geometry.Medium
    title: form.editing ? L10n.t.sEditarCategoria : L10n.t.sNuevaCategoria
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ProductCategoryForm {
        id: form
        commands: root.commands
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    DialogScrollableContent {
        // The frame's body is a column: the width is given, not laid out.
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                OutlinedField {
                    id: nameField
                    objectName: "categoryName"
                    Layout.fillWidth: true
                    label: L10n.t.sNombreDeLaCategoria
                    text: form.name
                    hasError: form.nameError !== ""
                    onTextEdited: form.name = text
                }
                Text {
                    objectName: "categoryNameError"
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
                objectName: "categoryColor"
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
            objectName: "saveCategory"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
