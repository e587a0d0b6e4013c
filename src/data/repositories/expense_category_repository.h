#pragma once

#include "data/records/expense_category.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class ExpenseCategoryRepository : public WatchableRepository<ExpenseCategory> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<ExpenseCategory>> getAll() = 0;
};

} // namespace brixo
