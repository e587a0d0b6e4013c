/*
 * Maps product and ingredient to stored names and back; the match is exact, so "Product" gives
 * nullopt.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class StockEntityType { product, ingredient };

template <> struct EnumNames<StockEntityType> {
    static constexpr std::string_view typeName = "StockEntityType";
    static constexpr std::array<std::string_view, 2> names{"product", "ingredient"};
};
// ingredient has value 1, so two names are required.
static_assert(EnumNames<StockEntityType>::names.size() ==
              static_cast<std::size_t>(StockEntityType::ingredient) + 1);

[[nodiscard]] inline std::optional<StockEntityType> stockEntityTypeFromName(QStringView name) {
    return enumFromName<StockEntityType>(name);
}

} // namespace brixo
