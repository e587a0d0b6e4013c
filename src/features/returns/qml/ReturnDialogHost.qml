import QtQuick
import Brixo.Components
import Brixo.Returns

// The return dialog of the whole window: it answers the other screens' requests for it (the transactions
// screen's "Crear devolución" and its detail's "Devolución"), opening with their sale.
Item {
    id: root

    required property var requests
    required property ReturnServices services
    property SnackbarHost snackbars: null
    readonly property alias dialog: dialog

    ReturnDialog {
        id: dialog
        services: root.services
        snackbars: root.snackbars
    }
    Connections {
        target: root.requests
        function onRequested(subject) { dialog.show(subject) }
    }
}
