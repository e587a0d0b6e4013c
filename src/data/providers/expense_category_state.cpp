/*
 * Gives the shared category state its stream: the watch asks the providers for the expense
 * category repository when called, so a restart follows the current one.
 */
#include "data/providers/expense_category_state.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/expense_category_repository.h"

namespace brixo {

ExpenseCategoryState::ExpenseCategoryState(RepositoryProviders& repositories, QObject* parent)
    : CategoryStateOf(
          repositories,
          [](RepositoryProviders& providers) { return providers.expenseCategoryRepository()->watchAll(); },
          parent) {}

} // namespace brixo
