#pragma once

#include "network/commands/acting_user.h"

#include <QString>
#include <exception>
#include <optional>

namespace brixo {

struct WorkingTurn;

// Who may open and close the installation's one working turn: functions of the acting user and the stored
// open turn only, so that the PC that owns the database can run the same checks on a client's commands.
// Each gives the failure to raise, or null when the move is allowed.

// Admins, managers and cashiers open a turn, and only while none is open.
[[nodiscard]] std::exception_ptr openTurnRefusal(const std::optional<ActingUser>& user,
                                                 const std::optional<WorkingTurn>& openTurn);
// The turn must be the open one; a user who did not open it must be an admin or a manager.
[[nodiscard]] std::exception_ptr closeTurnRefusal(const std::optional<ActingUser>& user,
                                                  const std::optional<WorkingTurn>& openTurn,
                                                  const QString& turnId);
// A turn closes only without comandas still to deliver.
[[nodiscard]] std::exception_ptr pendingComandasRefusal(qint64 pendingComandas);

} // namespace brixo
