pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Mermas
import Brixo.Theme

// The waste form, new or editing: item kind, item, reason, quantity and notes. Its model checks and
// writes; a failure keeps the dialog open with its contents.
ResponsiveDialog {
    id: root

    required property MermaFormServices services
    required property StockItemLists items
    property SnackbarHost snackbars: null
    readonly property alias form: form

    function show() {
        form.startNew()
        open()
    }
    function showForEdit(list, id) {
        if (form.startEditFrom(list, id))
            open()
    }

    title: form.title
    sizeClass: Geometry.Medium
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    MermaFormModel {
        id: form
        services: root.services
        onFieldsChanged: form.dirty ? tracker.mark() : tracker.reset()
        onSucceeded: message => {
            tracker.reset()
            confirmation.close()
            root.finish(true)
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 16

        ComboBox {
            Accessible.name: displayText
            objectName: "mermaEntityType"
            Layout.fillWidth: true
            textRole: "text"
            valueRole: "value"
            model: (L10n.t, FilterChoices.entityTypes())
            currentIndex: (count, Math.max(0, indexOfValue(form.entityType)))
            onActivated: form.entityType = currentValue
            Label { x: 12; y: -height / 2; text: L10n.t.sTipoDeArticulo; font: BrixoTheme.labelSmall
                    color: BrixoTheme.onSurfaceVariant; background: Rectangle { color: BrixoTheme.surfaceContainerLowest } }
        }

        AbstractButton {
            objectName: "mermaItemPicker"
            Accessible.name: form.pickerLabel
            Accessible.description: form.entityName !== "" ? form.entityName : form.pickerPlaceholder
            Layout.fillWidth: true
            implicitHeight: 52
            onClicked: picker.openWith(form.entityType)
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: BrixoTheme.outlineVariant
            }
            contentItem: RowLayout {
                spacing: 8
                NamedIcon { Layout.leftMargin: 12; name: "search"; size: 20; color: BrixoTheme.onSurfaceVariant }
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Text { text: form.pickerLabel; font: BrixoTheme.labelSmall; color: BrixoTheme.onSurfaceVariant }
                    Text {
                        objectName: "mermaItemName"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: form.entityName !== "" ? form.entityName : form.pickerPlaceholder
                        font: BrixoTheme.bodyLarge
                        color: form.entityName !== "" ? BrixoTheme.onSurface : BrixoTheme.onSurfaceVariant
                    }
                }
            }
        }

        ComboBox {
            Accessible.name: displayText
            objectName: "mermaReason"
            Layout.fillWidth: true
            textRole: "text"
            valueRole: "value"
            model: (L10n.t, FilterChoices.mermaReasons())
            currentIndex: (count, Math.max(0, indexOfValue(form.reason)))
            onActivated: form.reason = currentValue
            Label { x: 12; y: -height / 2; text: L10n.t.sRazon2; font: BrixoTheme.labelSmall
                    color: BrixoTheme.onSurfaceVariant; background: Rectangle { color: BrixoTheme.surfaceContainerLowest } }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            OutlinedField {
                id: quantity
                objectName: "mermaQuantity"
                Layout.fillWidth: true
                label: L10n.t.sCantidad2
                hasError: form.quantityError !== ""
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                rightPadding: 48
                text: form.quantityText
                onTextEdited: {
                    form.quantityText = text
                    if (text !== form.quantityText)
                        text = form.quantityText
                }
                Text {
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    text: form.unitText
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            Text {
                objectName: "mermaQuantityError"
                visible: form.quantityError !== ""
                text: form.quantityError
                font: BrixoTheme.labelSmall
                color: BrixoTheme.error
            }
        }

        TextArea {
            Accessible.name: placeholderText
            objectName: "mermaNotes"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            placeholderText: L10n.t.sDescripcionOpcional
            wrapMode: TextEdit.Wrap
            text: form.notesText
            onTextChanged: form.notesText = text
        }
    }

    actions: [
        BrixoDeleteButton {
            objectName: "mermaDelete"
            visible: form.canDelete
            enabled: !form.saving
            text: Window.width >= 600 ? L10n.t.commonDelete : ""
            iconName: "delete"
            onActivated: confirmation.open()
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "mermaCancel"
            variant: BrixoButton.Ghost
            enabled: !form.saving
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "mermaSave"
            enabled: !form.saving
            loading: form.saving
            text: L10n.t.commonSave
            onActivated: form.submit()
        }
    ]

    MermaDeleteConfirmation {
        id: confirmation
        busy: form.saving
        onConfirmed: form.confirmDelete()
    }

    MermaItemPicker {
        id: picker
        lists: root.items
        kindLabel: form.pickerLabel.replace(" *", "")
        onChosen: (id, name, unitText) => form.chooseItem(id, name, unitText)
    }
}
