import QtQuick

// The product categories on their management tab, over the application's category commands.
ProductCategoriesView {
    required property var scope

    commands: scope.productCategoryCommands
}
