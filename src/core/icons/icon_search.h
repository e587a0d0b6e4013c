#pragma once

#include "core/icons/app_icons.h"
#include "core/icons/payment_brand_icons.h"

namespace brixo {

// The picker's results for a query: lower-cased, accents kept. Brands match by name or keyword,
// catalogue entries (first of each code) by name.
[[nodiscard]] QList<PaymentBrandIconEntry> filteredBrandIcons(const QString& query);
[[nodiscard]] QList<IconEntry> filteredMaterialIcons(const QString& query);

// The icon and colour a product category gets from keywords in its name when it has none stored.
[[nodiscard]] qint64 productCategoryIconForName(const QString& name);
[[nodiscard]] quint32 productCategoryColorForName(const QString& name);

} // namespace brixo
