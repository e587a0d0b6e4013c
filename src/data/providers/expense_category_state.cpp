#include "data/providers/expense_category_state.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/expense_category_repository.h"

namespace brixo {

ExpenseCategoryState::ExpenseCategoryState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

const std::vector<ExpenseCategory>& ExpenseCategoryState::categories() {
    if (!m_started)
        start();
    return m_categories.value;
}

void ExpenseCategoryState::start() {
    m_started = true;
    m_categories.follow([this] { return m_repositories.expenseCategoryRepository()->watchAll(); }, this,
                        asDelivered, [this] { emit categoriesChanged(); });
}

} // namespace brixo
