import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Currencies

// The currencies route page: the view over the application's currency stream, with its own snackbars above
// the dialogs.
Item {
    id: root

    // The application facade: its currencies stream and repositories.
    required property var scope

    CurrenciesView {
        anchors.fill: parent
        currencies: root.scope.currencies
        repositories: root.scope.repositories
        snackbars: bars
    }
    SnackbarHost {
        id: bars
        parent: Overlay.overlay
    }
}
