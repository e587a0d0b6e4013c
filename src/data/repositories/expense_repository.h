/*
 * Abstract store of expenses: writing comes from the base, and the reads are one full list and
 * three streams, one of filtered rows and two of summaries by category and by day.
 */
#pragma once

#include "data/daos/expenses_dao.h"
#include "data/records/expense.h"
#include "data/repositories/repository_bases.h"

#include <QDateTime>

namespace brixo {

class ExpenseRepository : public WriteRepository<Expense> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<Expense>> getAll() = 0;
    [[nodiscard]] virtual WatchStream<std::vector<Expense>> watchAllExpenses(ExpenseFilters filters) = 0;
    // Each bound is a separate optional, so either can be left empty alone.
    [[nodiscard]] virtual WatchStream<std::vector<ExpenseCategorySummary>>
    watchExpensesByCategory(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<ExpenseDaySummary>>
    watchExpensesByDay(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) = 0;
};

} // namespace brixo
