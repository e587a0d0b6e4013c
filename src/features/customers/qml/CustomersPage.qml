import QtQuick

// The customers on their management tab, over the application's repositories and search text.
CustomersView {
    required property var scope

    repositories: scope.repositories
    search: scope.customersSearch
}
