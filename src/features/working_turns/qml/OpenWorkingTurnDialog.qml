import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.WorkingTurns

// Opens the installation's working turn with the cash in the drawer.
ResponsiveDialog {
    id: root

    required property CurrentWorkingTurn turns
    property SnackbarHost snackbars: null

    objectName: "openWorkingTurnDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sAbrirTurno
    parent: Overlay.overlay
    guard: UnsavedChangesGuard { tracker: dialogModel.tracker }

    OpenWorkingTurnDialogModel {
        id: dialogModel
        turns: root.turns
        onSaved: message => {
            root.finish(true)
            root.snackbars?.show(message, SnackbarHost.Success)
        }
        onFailed: message => root.snackbars?.show(message, SnackbarHost.Error)
    }

    Column {
        width: parent.width
        spacing: 16

        Text {
            width: parent.width
            text: L10n.t.sIngresaElDineroInicialEnCaja
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurface
        }
        BrixoNumberInput {
            objectName: "amountInput"
            width: parent.width
            label: L10n.t.sDineroInicial
            control: dialogModel.form.control("initialCash")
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
            text: L10n.t.sAbrirTurno
            hasAction: dialogModel.canConfirm
            loading: dialogModel.busy
            onActivated: dialogModel.confirm()
        }
    ]
}
