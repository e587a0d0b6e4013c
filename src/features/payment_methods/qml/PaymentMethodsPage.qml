import QtQuick
import Brixo.Components

// The payment methods on their management tab, over the application's method streams and writes.
PaymentMethodsView {
    required property var scope

    methods: scope.paymentMethods
    commands: scope.paymentMethodCommands
}
