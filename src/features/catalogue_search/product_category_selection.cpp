/*
 * Decides by the selection's kind whether a product's optional category id passes; an id without a
 * value never matches byCategory.
 */
#include "features/catalogue_search/product_category_selection.h"

namespace brixo {

bool ProductCategorySelection::keeps(const std::optional<QString>& productCategoryId) const {
    switch (m_kind) {
    case Kind::all:
        return true;
    case Kind::uncategorized:
        return !productCategoryId.has_value();
    case Kind::byCategory:
        return productCategoryId == m_categoryId;
    }
    return false;
}

} // namespace brixo
