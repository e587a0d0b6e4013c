#pragma once

#include "data/providers/category_state.h"
#include "data/records/product_category.h"

namespace brixo {

// The product categories of the categories screen, the category navigator and the product form.
class ProductCategoryState : public CategoryStateOf<ProductCategory> {
    Q_OBJECT

public:
    explicit ProductCategoryState(RepositoryProviders& repositories, QObject* parent = nullptr);
};

} // namespace brixo
