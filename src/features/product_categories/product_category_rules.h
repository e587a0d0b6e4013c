#pragma once

#include <QString>
#include <QtGlobal>

namespace brixo {

struct ProductCategory;

// The message under the name field on save, empty when the name passes: a blank name is refused.
[[nodiscard]] QString categoryNameError(const QString& name);

// What a row shows and the dialog starts with: the stored icon and colour, else the ones derived from
// keywords in the name.
[[nodiscard]] qint64 categoryIconCode(const ProductCategory& category);
[[nodiscard]] qint64 categoryColorValue(const ProductCategory& category);

} // namespace brixo
