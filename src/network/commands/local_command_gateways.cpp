/*
 * Answers commands in two ways: one gateway awaits the mutation service with the acting user and
 * no connection id, the other returns an error under the command's own id.
 */
#include "network/commands/local_command_gateways.h"

#include "core/l10n/l10n.h"
#include "network/commands/mutation_service.h"

namespace brixo {

QCoro::Task<CommandResult> LocalCommandGateway::sendCommand(Command command) {
    co_return co_await m_service.execute(std::move(command), m_actingUser);
}

QCoro::Task<CommandResult> StubCommandGateway::sendCommand(Command command) {
    co_return CommandResult::error(command.id(),
                                   currentL10n().sCommandgatewayNoDisponibleNoConectadoAlServidor());
}

} // namespace brixo
