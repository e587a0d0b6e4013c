/*
 * Feeds the base category state a stream of the product categories, asking the providers anew each
 * time it wants one.
 */
#include "data/providers/product_category_state.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/product_category_repository.h"

namespace brixo {

ProductCategoryState::ProductCategoryState(RepositoryProviders& repositories, QObject* parent)
    : CategoryStateOf(
          repositories,
          [](RepositoryProviders& providers) { return providers.productCategoryRepository()->watchAll(); },
          parent) {}

} // namespace brixo
