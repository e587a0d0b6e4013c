import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Currencies
import Brixo.L10n
import Brixo.Theme

// Creates or edits a currency: code, name, the rate (not on the base currency) and the symbol.
ResponsiveDialog {
    id: root

    property var repositories: null

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
    }
    function showEdit(currency) {
        form.startEdit(currency)
        tracker.reset()
        open()
    }

    objectName: "currencyEditDialog"
    sizeClass: Geometry.Small
    title: form.editing ? "Editar Moneda" : "Nueva Moneda"
    spokenTitle: form.editing ? L10n.t.currencyEditTitle : L10n.t.sNuevaMoneda
    subtitle: form.editing ? L10n.t.sModificaLosDatosDeLaMoneda : L10n.t.sDefineUnaNuevaMonedaParaElSistema
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    CurrencyForm {
        id: form
        objectName: "currencyForm"
        repositories: root.repositories
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    // The frame's body is a Column: the width is set, not laid out.
    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            OutlinedField {
                objectName: "currencyCode"
                Layout.fillWidth: true
                label: L10n.t.sCodigo
                placeholderText: L10n.t.sEjUsdEurCop
                inputMethodHints: Qt.ImhUppercaseOnly
                text: form.code
                focus: !form.editing
                onTextEdited: form.code = text
            }
            OutlinedField {
                objectName: "currencyName"
                Layout.fillWidth: true
                label: L10n.t.sNombre
                placeholderText: L10n.t.sEjDolarEuroPeso
                text: form.name
                onTextEdited: form.name = text
            }
            OutlinedField {
                objectName: "currencyRate"
                Layout.fillWidth: true
                visible: !form.isBase
                label: L10n.t.sTasaDeCambio
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                text: form.rateText
                // The form filters what was typed and hands the kept text back to the field.
                onTextEdited: form.rateText = text
            }
            OutlinedField {
                objectName: "currencySymbol"
                Layout.fillWidth: true
                label: L10n.t.sSimbolo
                placeholderText: L10n.t.sEj
                text: form.symbol
                onTextEdited: form.symbol = text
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
            objectName: "saveCurrency"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            iconName: form.editing ? "save" : "add"
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
