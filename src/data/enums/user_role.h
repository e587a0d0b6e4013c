#pragma once

#include "data/enums/brixo_modules.h"
#include "data/enums/stored_enum.h"

#include <QList>

namespace brixo {

enum class UserRole { admin, manager, cashier, waiter, areaWorker };

template <> struct EnumNames<UserRole> {
    static constexpr std::string_view typeName = "UserRole";
    static constexpr std::array<std::string_view, 5> names{"admin", "manager", "cashier", "waiter",
                                                           "areaWorker"};
};
static_assert(EnumNames<UserRole>::names.size() == static_cast<std::size_t>(UserRole::areaWorker) + 1);

[[nodiscard]] inline std::optional<UserRole> userRoleFromName(QStringView name) {
    return enumFromName<UserRole>(name);
}

// The modules preselected for a new user of the role, in the order they are shown and stored.
[[nodiscard]] QList<BrixoModules> defaultModules(UserRole role);

} // namespace brixo
