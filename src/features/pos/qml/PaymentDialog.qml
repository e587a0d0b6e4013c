import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// Settles the active cart: method, currency, amount received or reference, change in the base currency.
// It takes no payment itself: confirmed carries the values once, and the owner closes the dialog with
// closeAfterPayment when the payment went through.
ResponsiveDialog {
    id: root

    property var currencySource: null
    property var repositories: null
    readonly property Item form: content.item
    readonly property PaymentDialogModel model: content.item ? content.item.payment : null
    readonly property bool showsForm: model !== null && model.state === PaymentDialogModel.Form

    signal confirmed(var payment)

    // A fresh state for every opening.
    function show(total) {
        content.total = total
        content.active = false
        content.active = true
        dirtyTracker.reset()
        open()
    }
    function closeAfterPayment() {
        finish(true)
    }

    objectName: "paymentDialog"
    sizeClass: Geometry.Medium
    width: Math.min(Math.max(geometry.width, 350), 500)
    title: L10n.t.sProcesarPago
    subtitle: L10n.t.sSeleccioneElMetodoDePagoYCompleteLos
    guard: UnsavedChangesGuard { tracker: dirtyTracker }
    onClosed: content.active = false

    DirtyTracker { id: dirtyTracker }

    Loader {
        id: content

        property real total: 0

        width: parent.width
        active: false
        sourceComponent: PaymentForm {
            total: content.total
            currencySource: root.currencySource
            repositories: root.repositories
            tracker: dirtyTracker
            onConfirmed: payment => root.confirmed(payment)
        }
    }

    actions: [
        BrixoButton {
            objectName: "paymentCancel"
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "paymentConfirm"
            visible: root.showsForm
            enabled: root.model !== null && root.model.confirmEnabled
            text: L10n.t.sConfirmarPago
            iconName: "check"
            onActivated: {
                if (!root.model.confirmEnabled)
                    return
                // Closing after the payment asks nothing.
                dirtyTracker.reset()
                root.model.confirm()
            }
        }
    ]
}
