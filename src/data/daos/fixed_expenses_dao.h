#pragma once

#include "data/daos/dao_support.h"
#include "data/records/fixed_expense.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Filters of the fixed-expense list, combined with AND; an empty category or search text filters nothing.
struct FixedExpenseFilters {
    std::optional<bool> active;
    std::optional<QString> category;
    std::optional<QString> searchQuery;
};

// Recurring expenses (table fixed_expenses) and the two writes of the generator. Runs on the database worker.
class FixedExpensesDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<FixedExpense> getAllFixedExpenses(Connection& connection) const;
    [[nodiscard]] std::vector<FixedExpense> getFixedExpenses(Connection& connection,
                                                             const FixedExpenseFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<FixedExpense>>
    watchAllFixedExpenses(const FixedExpenseFilters& filters) const;
    [[nodiscard]] std::optional<FixedExpense> getFixedExpenseById(Connection& connection,
                                                                  const QString& id) const;
    // Oldest first: the order the generator works in.
    [[nodiscard]] std::vector<FixedExpense> getActiveFixedExpenses(Connection& connection) const;
    QString createFixedExpense(Connection& connection, const FixedExpensesCompanion& companion) const;
    // Insert, or write the present columns onto the stored row (absent ones keep their values).
    void upsertFixedExpense(Connection& connection, const FixedExpensesCompanion& companion) const;
    // Each writes its one column and nothing else; the number of rows written.
    int updateActive(Connection& connection, const QString& id, bool active) const;
    int updateLastGeneratedDate(Connection& connection, const QString& id,
                                const std::optional<QDateTime>& date) const;
    int deleteFixedExpense(Connection& connection, const QString& id) const;
};

} // namespace brixo
