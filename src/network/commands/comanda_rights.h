#pragma once

#include "data/enums/comanda_status.h"
#include "data/enums/user_role.h"

#include <optional>

namespace brixo {

enum class ComandaRight {
    manageStatus, // start preparation, mark ready, cancel
    deliver,
    reorder, // change the order of an area's comandas
};

// Whether the role holds the right; nobody signed in (no role) holds none. The comanda service, the board
// and the sync server's command rights all ask here, so they never disagree.
[[nodiscard]] bool hasComandaRight(std::optional<UserRole> role, ComandaRight right);

// The right a move to the status needs: deliver for entregado, manage status for any other.
[[nodiscard]] ComandaRight rightForStatus(ComandaStatus status);

} // namespace brixo
