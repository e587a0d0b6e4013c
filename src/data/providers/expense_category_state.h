#pragma once

#include "data/providers/category_state.h"
#include "data/records/expense_category.h"

namespace brixo {

// The expense categories of the categories screen, the expense forms and the expense filter bars.
class ExpenseCategoryState : public CategoryStateOf<ExpenseCategory> {
    Q_OBJECT

public:
    explicit ExpenseCategoryState(RepositoryProviders& repositories, QObject* parent = nullptr);
};

} // namespace brixo
