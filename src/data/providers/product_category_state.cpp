#include "data/providers/product_category_state.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/product_category_repository.h"

namespace brixo {

ProductCategoryState::ProductCategoryState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

const std::vector<ProductCategory>& ProductCategoryState::categories() {
    if (!m_started)
        start();
    return m_categories.value;
}

void ProductCategoryState::start() {
    m_started = true;
    m_categories.follow([this] { return m_repositories.productCategoryRepository()->watchAll(); }, this,
                        asDelivered, [this] { emit categoriesChanged(); });
}

} // namespace brixo
