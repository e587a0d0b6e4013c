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

} // namespace brixo
