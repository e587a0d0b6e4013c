import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.PaymentMethods

// The payment methods route page: the view over the application's method streams and writes, with its own
// snackbars above the dialogs.
Item {
    id: root

    // The application facade: its payment method streams and commands.
    required property var scope

    PaymentMethodsView {
        anchors.fill: parent
        methods: root.scope.paymentMethods
        commands: root.scope.paymentMethodCommands
        snackbars: bars
    }
    SnackbarHost {
        id: bars
        parent: Overlay.overlay
    }
}
