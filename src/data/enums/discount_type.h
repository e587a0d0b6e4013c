#pragma once

#include "data/enums/stored_enum.h"

#include <optional>

namespace brixo {

enum class DiscountType { percentage, fixed };

template <> struct EnumNames<DiscountType> {
    static constexpr std::string_view typeName = "DiscountType";
    static constexpr std::array<std::string_view, 2> names{"percentage", "fixed"};
};
static_assert(EnumNames<DiscountType>::names.size() == static_cast<std::size_t>(DiscountType::fixed) + 1);

[[nodiscard]] inline std::optional<DiscountType> discountTypeFromName(QStringView name) {
    return enumFromName<DiscountType>(name);
}

// The value named by the text; none for no text or a text that names no value.
[[nodiscard]] inline std::optional<DiscountType> discountTypeFromString(const std::optional<QString>& text) {
    return text ? enumFromName<DiscountType>(*text) : std::nullopt;
}

} // namespace brixo
