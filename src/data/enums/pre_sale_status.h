/*
 * Maps three statuses to stored names and back, with nullopt for an unknown name.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class PreSaleStatus { active, paid, cancelled };

template <> struct EnumNames<PreSaleStatus> {
    static constexpr std::string_view typeName = "PreSaleStatus";
    static constexpr std::array<std::string_view, 3> names{"active", "paid", "cancelled"};
};
// Measures only up to cancelled, so a value added after it must be named here too.
static_assert(EnumNames<PreSaleStatus>::names.size() ==
              static_cast<std::size_t>(PreSaleStatus::cancelled) + 1);

[[nodiscard]] inline std::optional<PreSaleStatus> preSaleStatusFromName(QStringView name) {
    return enumFromName<PreSaleStatus>(name);
}

} // namespace brixo
