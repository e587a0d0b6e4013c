import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.WorkingTurns

// Closes the open working turn with the cash counted in the drawer.
ResponsiveDialog {
    id: root

    required property CurrentWorkingTurn turns
    property SnackbarHost snackbars: null

    objectName: "closeWorkingTurnDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sCerrarTurno2
    parent: Overlay.overlay
    guard: UnsavedChangesGuard { tracker: dialogModel.tracker }

    CloseWorkingTurnDialogModel {
        id: dialogModel
        turns: root.turns
        Component.onCompleted: load()
        onSaved: message => {
            root.finish(true)
            root.snackbars?.show(message, SnackbarHost.Success)
        }
        onFailed: message => root.snackbars?.show(message, SnackbarHost.Error)
    }

    Column {
        width: parent.width
        spacing: 12

        // The turn's sales in every method, then the lines that add up to the cash in the drawer.
        AmountRow {
            objectName: "turnSales"
            width: parent.width
            label: L10n.t.sVentas2
            amount: dialogModel.accumulatedSales
        }
        Rectangle {
            width: parent.width
            height: 1
            color: BrixoTheme.outlineVariant
        }
        AmountRow {
            objectName: "initialCash"
            width: parent.width
            label: L10n.t.sDineroInicial2
            amount: dialogModel.initialCash
        }
        AmountRow {
            objectName: "cashSales"
            width: parent.width
            label: L10n.t.sVentasEnEfectivo2
            amount: dialogModel.cashSales
        }
        Rectangle {
            width: parent.width
            height: 1
            color: BrixoTheme.outlineVariant
        }
        AmountRow {
            objectName: "expectedCash"
            width: parent.width
            label: L10n.t.sEsperadoEnCaja
            amount: dialogModel.expectedCash
            highlighted: true
        }
        Text {
            width: parent.width
            text: L10n.t.sIngresaElDineroContadoEnCaja
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurface
        }
        BrixoNumberInput {
            objectName: "amountInput"
            width: parent.width
            label: L10n.t.sDineroDeclarado
            control: dialogModel.form.control("declaredCash")
        }
        BrixoTextInput {
            width: parent.width
            label: L10n.t.sNotas
            control: dialogModel.form.control("notes")
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "confirmButton"
            text: L10n.t.sCerrarTurno2
            hasAction: dialogModel.canConfirm
            loading: dialogModel.busy
            onActivated: dialogModel.confirm()
        }
    ]
}
