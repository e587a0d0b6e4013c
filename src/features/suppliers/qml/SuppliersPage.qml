import QtQuick

// The suppliers on their management tab, over the application's repositories and search text.
SuppliersView {
    required property var scope

    repositories: scope.repositories
    search: scope.suppliersSearch
}
