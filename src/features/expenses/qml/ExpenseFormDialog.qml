import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.Expenses
import Brixo.L10n
import Brixo.Theme

// "Nuevo Gasto" or "Editar Gasto": the category, the description and the amount. A failed save stays
// open with its values.
ResponsiveDialog {
    id: root

    property var services: null
    property var categoryCommands: null
    readonly property alias form: form

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
    }
    function showEdit(expense) {
        form.startEdit(expense)
        tracker.reset()
        open()
    }

    objectName: "expenseFormDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Medium
    title: form.editing ? "Editar Gasto" : "Nuevo Gasto"
    spokenTitle: form.editing ? L10n.t.expenseEditTitle : L10n.t.sNuevoGasto
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ExpenseForm {
        id: form
        services: root.services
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
        visible: text !== ""
        font: BrixoTheme.labelSmall
        color: BrixoTheme.error
    }

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 12
            // The category row follows the categories: a thin bar while they load, their error when
            // they fail, the field once they are here.
            ProgressBar {
                objectName: "expenseCategoryLoading"
                visible: form.categoriesLoading
                Layout.fillWidth: true
                indeterminate: true
            }
            Text {
                objectName: "expenseCategoryLoadError"
                visible: form.categoriesFailure !== ""
                Layout.fillWidth: true
                text: form.categoriesFailure
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.error
            }
            RowLayout {
                objectName: "expenseCategoryRow"
                visible: !form.categoriesLoading && form.categoriesFailure === ""
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Rectangle {
                        objectName: "expenseCategoryField"
                        Layout.fillWidth: true
                        implicitHeight: 52
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: form.categoryError !== "" ? BrixoTheme.error : BrixoTheme.outlineVariant
                        Text {
                            anchors { left: parent.left; leftMargin: 12; top: parent.top; topMargin: 4 }
                            text: L10n.t.sCategoria
                            font: BrixoTheme.labelSmall
                            color: BrixoTheme.onSurfaceVariant
                        }
                        Text {
                            objectName: "expenseCategoryText"
                            anchors { left: parent.left; leftMargin: 12; right: searchIcon.left; bottom: parent.bottom; bottomMargin: 8 }
                            text: form.category !== "" ? form.category : L10n.t.sSeleccionarCategoria2
                            elide: Text.ElideRight
                            font: BrixoTheme.bodyLarge
                            color: form.category !== "" ? BrixoTheme.onSurface : BrixoTheme.onSurfaceVariant
                        }
                        NamedIcon {
                            id: searchIcon
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            name: "search"
                            size: 20
                            color: BrixoTheme.onSurfaceVariant
                        }
                        TapHandler { onTapped: categorySearch.open() }
                        Accessible.role: Accessible.Button
                        Accessible.name: L10n.t.sCategoria
                        Accessible.description: form.category !== "" ? form.category : L10n.t.sSeleccionarCategoria2
                        Accessible.onPressAction: categorySearch.open()
                    }
                    FieldError { objectName: "expenseCategoryError"; text: form.categoryError }
                }
                ToolButton {
                    Layout.alignment: Qt.AlignTop
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.sNuevaCategoria
                    Accessible.name: ToolTip.text
                    onClicked: categoryCreator.showNew()
                    contentItem: NamedIcon { name: "add_circle_outline"; size: 24; color: BrixoTheme.primary }
                }
            }
            OutlinedField {
                objectName: "expenseDescription"
                Layout.fillWidth: true
                label: L10n.t.sDescripcion
                text: form.description
                hasError: form.descriptionError !== ""
                onTextEdited: form.description = text
            }
            FieldError { objectName: "expenseDescriptionError"; text: form.descriptionError }
            OutlinedField {
                id: amountField
                objectName: "expenseAmount"
                Layout.fillWidth: true
                label: L10n.t.sMonto2
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                text: form.amount
                hasError: form.amountError !== ""
                onTextEdited: {
                    form.amount = text
                    if (text !== form.amount)
                        text = form.amount
                }
            }
            FieldError { objectName: "expenseAmountError"; text: form.amountError }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "saveExpense"
            text: form.editing ? "Actualizar" : "Guardar"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: L10n.t.commonSave
            loading: form.busy
            onActivated: form.submit()
        }
    ]

    ExpenseCategorySearchDialog {
        id: categorySearch
        state: root.services ? root.services.categoryState : null
        onChosen: category => form.category = category.name
    }
    ExpenseCategoryDialog {
        id: categoryCreator
        commands: root.categoryCommands
        onCreated: name => form.category = name
        onFailed: message => root.failed(message)
    }
}
