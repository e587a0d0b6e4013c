import QtQuick
import Brixo.Components
import Brixo.Transactions

// The transaction detail of the whole window: it answers the other screens' requests for a sale's detail
// (the returns screen's "Ver transacción"), with the detail's own ticket and return.
Item {
    id: root

    required property var requests
    required property TransactionServices services
    property SnackbarHost snackbars: null
    readonly property alias dialog: dialog

    // Prints and starts returns; it lists nothing without a filter.
    TransactionsModel {
        id: transactions
        services: root.services
        onFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }
    TransactionDetailDialog {
        id: dialog
        paymentMethods: root.services.paymentMethodStreams
        onPrintRequested: item => transactions.print(item)
        onReturnRequested: item => transactions.startReturn(item)
    }
    Connections {
        target: root.requests
        function onRequested(subject) { dialog.show(subject) }
    }
}
