/*
 * Maps seven units to stored names and back, with nullopt for an unknown name.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class UnitType { g, kg, lb, ml, l, gal, piece };

template <> struct EnumNames<UnitType> {
    static constexpr std::string_view typeName = "UnitType";
    // Names follow declaration order, and case counts: "l" is found, "L" is not.
    static constexpr std::array<std::string_view, 7> names{"g", "kg", "lb", "ml", "l", "gal", "piece"};
};
static_assert(EnumNames<UnitType>::names.size() == static_cast<std::size_t>(UnitType::piece) + 1);

[[nodiscard]] inline std::optional<UnitType> unitTypeFromName(QStringView name) {
    return enumFromName<UnitType>(name);
}

} // namespace brixo
