#pragma once

#include "data/records/expense_category.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// Categories are linked to expenses by name: a rename or delete changes no expense.
class ExpenseCategoryRepository : public WatchableRepository<ExpenseCategory>,
                                  public WriteRepository<ExpenseCategory> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<ExpenseCategory>> getAll() = 0;
};

} // namespace brixo
