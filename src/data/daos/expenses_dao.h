#pragma once

#include "data/daos/dao_support.h"
#include "data/records/expense.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Filters of the expense list, combined with AND; dates are inclusive. An empty category or search text
// filters nothing; an empty user id matches no expense.
struct ExpenseFilters {
    std::optional<QString> category;
    std::optional<QDateTime> endDate;
    std::optional<QString> searchQuery;
    std::optional<QDateTime> startDate;
    std::optional<QString> userId;
};

struct ExpenseCategorySummary {
    QString category;
    qint64 count = 0;
    double total = 0.0;

    friend bool operator==(const ExpenseCategorySummary&, const ExpenseCategorySummary&) = default;
};

struct ExpenseDaySummary {
    QDateTime date; // local midnight of the UTC calendar day
    double total = 0.0;

    friend bool operator==(const ExpenseDaySummary&, const ExpenseDaySummary&) = default;
};

// One-off expenses (table expenses); each names its category by text. Runs on the database worker.
class ExpensesDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<Expense> getAllExpenses(Connection& connection) const;
    [[nodiscard]] std::vector<Expense> getExpenses(Connection& connection,
                                                   const ExpenseFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<Expense>> watchAllExpenses(const ExpenseFilters& filters) const;
    [[nodiscard]] std::optional<Expense> getExpenseById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::vector<Expense> getExpensesByDateRange(Connection& connection, const QDateTime& start,
                                                              const QDateTime& end) const;
    [[nodiscard]] double getTotalExpensesByDateRange(Connection& connection, const QDateTime& start,
                                                     const QDateTime& end) const;
    // Highest total first.
    [[nodiscard]] std::vector<ExpenseCategorySummary>
    getExpensesByCategory(Connection& connection, const std::optional<QDateTime>& start,
                          const std::optional<QDateTime>& end) const;
    [[nodiscard]] WatchQuery<std::vector<ExpenseCategorySummary>>
    watchExpensesByCategory(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const;
    // By UTC day, oldest first.
    [[nodiscard]] std::vector<ExpenseDaySummary> getExpensesByDay(Connection& connection,
                                                                  const std::optional<QDateTime>& start,
                                                                  const std::optional<QDateTime>& end) const;
    [[nodiscard]] WatchQuery<std::vector<ExpenseDaySummary>>
    watchExpensesByDay(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const;
    // An expense whose id is already stored is left alone; whether one was inserted.
    bool insertExpenseIfAbsent(Connection& connection, const ExpensesCompanion& companion) const;
    QString createExpense(Connection& connection, const ExpensesCompanion& companion) const;
    // Insert, or write the present columns onto the stored row (absent ones keep their values).
    void upsertExpense(Connection& connection, const ExpensesCompanion& companion) const;
    int deleteExpense(Connection& connection, const QString& id) const;
};

} // namespace brixo
