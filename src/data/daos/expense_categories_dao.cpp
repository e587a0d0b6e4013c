/*
 * Keeps the list of expense categories: reads return whole rows through ExpenseCategoriesTable,
 * and writes pass the companion or the id to the shared dao helpers.
 */
#include "data/daos/expense_categories_dao.h"

namespace brixo {

std::vector<ExpenseCategory> ExpenseCategoriesDao::getAllCategories(Connection& connection) const {
    // Sorting follows the collation of the name column; SQLite's default compares bytes, which
    // puts "Zumo" before "agua".
    return dao::selectRecords<ExpenseCategoriesTable>(
        connection, QStringLiteral("SELECT * FROM expense_categories ORDER BY name ASC"));
}

WatchQuery<std::vector<ExpenseCategory>> ExpenseCategoriesDao::watchAllCategories() const {
    // Runs the same read as getAllCategories, so a watcher sees the same order. The copied DAO
    // frees the query from this object's lifetime.
    return [dao = *this](Connection& connection) { return dao.getAllCategories(connection); };
}

std::optional<ExpenseCategory> ExpenseCategoriesDao::getCategoryById(Connection& connection,
                                                                     const QString& id) const {
    return dao::recordById<ExpenseCategoriesTable>(connection, id);
}

QString ExpenseCategoriesDao::createCategory(Connection& connection,
                                             const ExpenseCategoriesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

void ExpenseCategoriesDao::upsertCategory(Connection& connection,
                                          const ExpenseCategoriesCompanion& companion) const {
    dao::upsertById(connection, companion);
}

int ExpenseCategoriesDao::deleteCategory(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ExpenseCategoriesTable::info(), id);
}

} // namespace brixo
