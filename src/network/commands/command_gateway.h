#pragma once

#include "network/commands/command.h"
#include "network/commands/command_result.h"

#include <QCoroTask>

namespace brixo {

// The one door through which a write leaves for its executor.
class CommandGateway {
public:
    virtual ~CommandGateway() = default;
    [[nodiscard]] virtual QCoro::Task<CommandResult> sendCommand(Command command) = 0;
};

// Awaits the result; a failure becomes a PlainError with its message, or "El servidor rechazó el comando"
// when it has none.
QCoro::Task<> orThrow(QCoro::Task<CommandResult> pending);

} // namespace brixo
