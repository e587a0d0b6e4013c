/*
 * Maps three movement kinds to stored names and back, with nullopt for an unknown name.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class MovementType { in_, out, adjustment };

template <> struct EnumNames<MovementType> {
    static constexpr std::string_view typeName = "MovementType";
    // The underscore is part of the stored text: looking up "in" finds nothing.
    static constexpr std::array<std::string_view, 3> names{"in_", "out", "adjustment"};
};
static_assert(EnumNames<MovementType>::names.size() ==
              static_cast<std::size_t>(MovementType::adjustment) + 1);

[[nodiscard]] inline std::optional<MovementType> movementTypeFromName(QStringView name) {
    return enumFromName<MovementType>(name);
}

} // namespace brixo
