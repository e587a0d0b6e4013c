/*
 * Checks a category's name and fills in an icon or colour that was never stored with the one its
 * name suggests.
 */
#include "features/product_categories/product_category_rules.h"

#include "core/icons/icon_search.h"
#include "core/l10n/l10n.h"
#include "data/records/product_category.h"

namespace brixo {

QString categoryNameError(const QString& name) {
    // A name of spaces alone counts as empty.
    return name.trimmed().isEmpty() ? currentL10n().sElNombreEsObligatorio() : QString();
}

qint64 categoryIconCode(const ProductCategory& category) {
    // Only an unset value falls back to the name; a stored 0 is returned as 0.
    return category.iconCode.value_or(productCategoryIconForName(category.name));
}

qint64 categoryColorValue(const ProductCategory& category) {
    return category.colorValue.value_or(qint64(productCategoryColorForName(category.name)));
}

} // namespace brixo
