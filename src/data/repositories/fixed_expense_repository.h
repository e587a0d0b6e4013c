/*
 * Abstract store of fixed expenses: the base brings the writes of whole records, while two narrow
 * updates change the active flag or the last generated date by id.
 */
#pragma once

#include "data/daos/fixed_expenses_dao.h"
#include "data/records/fixed_expense.h"
#include "data/repositories/repository_bases.h"

#include <QDateTime>

namespace brixo {

// Recurring expenses; the generator reads the active ones and moves their last generated date.
class FixedExpenseRepository : public WriteRepository<FixedExpense> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<FixedExpense>> getAll() = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<FixedExpense>> getActiveFixedExpenses() = 0;
    [[nodiscard]] virtual QCoro::Task<> updateActive(QString id, bool active) = 0;
    // Needs no full record, and an empty date is a legal argument.
    [[nodiscard]] virtual QCoro::Task<> updateLastGeneratedDate(QString id,
                                                                std::optional<QDateTime> date) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<FixedExpense>>
    watchAllFixedExpenses(FixedExpenseFilters filters) = 0;
};

} // namespace brixo
