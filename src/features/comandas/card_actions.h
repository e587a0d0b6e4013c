#pragma once

#include "data/enums/comanda_status.h"

#include <QColor>
#include <optional>

namespace brixo {

// What a comanda card offers its viewer: the next step when the viewer holds its right, cancel for a
// waiting comanda and a manager of status, and the waiting note of a held-back one.
struct CardActions {
    std::optional<ComandaStatus> next;
    bool cancel = false;
    bool waitingNote = false;
    friend bool operator==(const CardActions&, const CardActions&) = default;
};

[[nodiscard]] CardActions cardActions(ComandaStatus status, bool canManage, bool canDeliver);

// The colour of a status on the card's border, its badge and the history.
[[nodiscard]] QColor statusColor(ComandaStatus status);

} // namespace brixo
