/*
 * Picks a role's starting modules, from all of them for admin down to comandas alone for
 * areaWorker.
 */
#include "data/enums/user_role.h"

namespace brixo {

QList<BrixoModules> defaultModules(UserRole role) {
    using M = BrixoModules;
    switch (role) {
    case UserRole::admin: {
        // Built from the enumeration, so a module added there reaches admin without a change here.
        constexpr auto all = enumValues<BrixoModules>();
        return {all.begin(), all.end()};
    }
    case UserRole::manager:
        return {M::dashboard, M::pos, M::comandas, M::inventory, M::reports, M::management};
    case UserRole::cashier:
        return {M::dashboard, M::pos, M::comandas};
    case UserRole::waiter:
        return {M::pos, M::comandas};
    case UserRole::areaWorker:
        return {M::comandas};
    }
    return {};
}

} // namespace brixo
