#pragma once

#include "network/commands/command_gateway.h"

namespace brixo {

class ActingUserContext;
class MutationService;

// Executes every command on this PC's own database, for this PC's signed-in user.
class LocalCommandGateway final : public CommandGateway {
public:
    LocalCommandGateway(MutationService& service, const ActingUserContext& actingUser)
        : m_service(service)
        , m_actingUser(actingUser) {}

    [[nodiscard]] QCoro::Task<CommandResult> sendCommand(Command command) override;

private:
    MutationService& m_service;
    const ActingUserContext& m_actingUser;
};

// Answers every command at once with an error while a client PC is not connected.
class StubCommandGateway final : public CommandGateway {
public:
    [[nodiscard]] QCoro::Task<CommandResult> sendCommand(Command command) override;
};

} // namespace brixo
