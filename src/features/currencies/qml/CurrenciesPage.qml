import QtQuick
import Brixo.Components

// The currencies on their management tab, over the application's currency stream and repositories.
CurrenciesView {
    required property var scope

    currencies: scope.currencies
    repositories: scope.repositories
}
