import QtQuick

// The taxes on their management tab, over the application's repositories.
TaxesView {
    required property var scope

    repositories: scope.repositories
}
