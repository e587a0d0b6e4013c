#pragma once

#include "network/commands/acting_user.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace brixo {

class AppDatabase;
class Command;
class Connection;

// A command the connection's user may not send; its text is the failed result's message.
class CommandRefused : public std::runtime_error {
public:
    explicit CommandRefused(const QString& message);
};

// Whether the user may send the command, decided on the server inside the command's transaction from the
// role and the modules stored at that moment (so that a change applies to the next command at once) and
// from the stored rows the rule needs: the open turn, the comanda to cancel, the users rules. Throws
// CommandRefused ("Unauthorized") or the failure of the turn, comanda or users rule; returns when allowed.
void requireCommandRight(Connection& connection, AppDatabase& database, const std::optional<ActingUser>& user,
                         const Command& command);

} // namespace brixo
