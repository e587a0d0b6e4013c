import QtQuick

// The expense categories on their management tab, over the run-long list and the category writes.
ExpenseCategoriesView {
    required property var scope

    state: scope.expenseCategories
    commands: scope.expenseCategoryCommands
}
