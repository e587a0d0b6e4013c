#pragma once

#include "data/daos/dao_support.h"
#include "data/records/expense_category.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The expense categories the expense forms offer (table expense_categories). Expenses name a category by
// text, so renaming or deleting one changes no expense. Runs on the database worker.
class ExpenseCategoriesDao {
public:
    // By name.
    [[nodiscard]] std::vector<ExpenseCategory> getAllCategories(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<ExpenseCategory>> watchAllCategories() const;
    [[nodiscard]] std::optional<ExpenseCategory> getCategoryById(Connection& connection,
                                                                 const QString& id) const;
    QString createCategory(Connection& connection, const ExpenseCategoriesCompanion& companion) const;
    void upsertCategory(Connection& connection, const ExpenseCategoriesCompanion& companion) const;
    int deleteCategory(Connection& connection, const QString& id) const;
};

} // namespace brixo
