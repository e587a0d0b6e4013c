/*
 * Maps a comanda's status to what its card offers and to its colour. Both functions depend on
 * their arguments alone, so a card model can call them on each read.
 */
#include "features/comandas/card_actions.h"

namespace brixo {

CardActions cardActions(ComandaStatus status, bool canManage, bool canDeliver) {
    CardActions actions;
    switch (status) {
    case ComandaStatus::pendiente:
        if (canManage)
            actions.next = ComandaStatus::enPreparacion;
        // Cancelling hangs on the right to manage, not to deliver, and is no longer offered once
        // preparation starts.
        actions.cancel = canManage;
        break;
    case ComandaStatus::enPreparacion:
        if (canManage)
            actions.next = ComandaStatus::listo;
        break;
    case ComandaStatus::listo:
        if (canDeliver)
            actions.next = ComandaStatus::entregado;
        break;
    case ComandaStatus::bloqueado:
        actions.cancel = canManage;
        actions.waitingNote = true;
        break;
    // Final states: the defaults stand, with no next step, no cancel and no note, whatever the
    // rights.
    case ComandaStatus::entregado:
    case ComandaStatus::cancelado:
        break;
    }
    return actions;
}

QColor statusColor(ComandaStatus status) {
    switch (status) {
    case ComandaStatus::bloqueado:
        return QColor(0x9C, 0x27, 0xB0);
    case ComandaStatus::pendiente:
        return QColor(0xFF, 0x98, 0x00);
    case ComandaStatus::enPreparacion:
        return QColor(0x21, 0x96, 0xF3);
    case ComandaStatus::listo:
        return QColor(0x4C, 0xAF, 0x50);
    case ComandaStatus::entregado:
        return QColor(0x9E, 0x9E, 0x9E);
    case ComandaStatus::cancelado:
        return QColor(0xF4, 0x43, 0x36);
    }
    // Reached by a value that no case names; a default-constructed QColor is invalid.
    return {};
}

} // namespace brixo
