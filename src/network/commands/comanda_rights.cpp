/*
 * Decides which roles may move, deliver or reorder comandas, and which right a status change
 * needs.
 */
#include "network/commands/comanda_rights.h"

namespace brixo {

bool hasComandaRight(std::optional<UserRole> role, ComandaRight right) {
    if (!role)
        return false;
    // These three roles hold every right; areaWorker adds only manageStatus, and waiter only
    // deliver.
    const bool office = *role == UserRole::admin || *role == UserRole::manager || *role == UserRole::cashier;
    switch (right) {
    case ComandaRight::manageStatus:
        return office || *role == UserRole::areaWorker;
    case ComandaRight::deliver:
        return office || *role == UserRole::waiter;
    case ComandaRight::reorder:
        return office;
    }
    // Reached only by a value outside the enum, which grants nothing.
    return false;
}

ComandaRight rightForStatus(ComandaStatus status) {
    return status == ComandaStatus::entregado ? ComandaRight::deliver : ComandaRight::manageStatus;
}

} // namespace brixo
