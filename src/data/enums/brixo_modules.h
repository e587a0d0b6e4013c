/*
 * Gives each module of the application a stored name and finds the module again from that name, or
 * none.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class BrixoModules { dashboard, pos, inventory, reports, management, settings, comandas };

template <> struct EnumNames<BrixoModules> {
    static constexpr std::string_view typeName = "BrixoModules";
    static constexpr std::array<std::string_view, 7> names{"dashboard",  "pos",      "inventory", "reports",
                                                           "management", "settings", "comandas"};
};
// Compares lengths only (6 + 1 = 7); that the names follow the order of the values is for the
// editor to keep.
static_assert(EnumNames<BrixoModules>::names.size() == static_cast<std::size_t>(BrixoModules::comandas) + 1);

[[nodiscard]] inline std::optional<BrixoModules> brixoModulesFromName(QStringView name) {
    return enumFromName<BrixoModules>(name);
}

} // namespace brixo
