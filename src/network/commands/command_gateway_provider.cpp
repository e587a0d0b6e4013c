/*
 * Picks the gateway that writes go through and swaps it as the operation mode or the sync client's
 * state changes. refresh works out the wanted choice and calls choose only when it differs from
 * the recorded one; choose records it, sets the gateway and emits gatewayChanged. A local gateway
 * carries its own mutation service, prepared by the service setup and, on a server, tied to the
 * broadcaster.
 */
#include "network/commands/command_gateway_provider.h"

#include "network/commands/committed_change.h"
#include "network/commands/local_command_gateways.h"
#include "network/commands/mutation_service.h"
#include "network/commands/sync_client_link.h"
#include "network/commands/sync_operation_mode.h"

namespace brixo {

namespace {

// A local gateway that owns its mutation service, so that the two live as long as any holder.
class OwnedLocalGateway final : public CommandGateway {
public:
    OwnedLocalGateway(AppDatabase& database, const ActingUserContext& actingUser)
        : m_service(database)
        , m_gateway(m_service, actingUser) {}

    [[nodiscard]] MutationService& service() { return m_service; }
    [[nodiscard]] QCoro::Task<CommandResult> sendCommand(Command command) override {
        return m_gateway.sendCommand(std::move(command));
    }

private:
    // Must stay declared before m_gateway, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    MutationService m_service;
    LocalCommandGateway m_gateway;
};

} // namespace

CommandGatewayProvider::CommandGatewayProvider(AppDatabase& database, const ActingUserContext& actingUser,
                                               const OperationModeHolder& mode, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_actingUser(actingUser)
    , m_mode(mode) {
    connect(&mode, &OperationModeHolder::modeChanged, this, &CommandGatewayProvider::refresh);
    refresh();
}

CommandGatewayProvider::~CommandGatewayProvider() = default;

void CommandGatewayProvider::setSyncClientLink(const SyncClientLink* client) {
    m_client = client;
    refresh();
}

void CommandGatewayProvider::setServiceSetup(ServiceSetup setup) {
    m_serviceSetup = std::move(setup);
    // The setup is applied only while a service is being built, so the current one has to be
    // replaced. choose is called directly because refresh would see no difference and do nothing.
    if (m_kind == Kind::local)
        choose(Kind::local, m_broadcasting, nullptr);
}

void CommandGatewayProvider::refresh() {
    const SyncOperationMode mode = m_mode.mode();
    if (mode != SyncOperationMode::client) {
        const bool broadcasting = mode == SyncOperationMode::server;
        // Going from no mode to server keeps the kind local but turns broadcasting on, so the
        // gateway is still rebuilt to gain its commit callback.
        if (m_kind != Kind::local || m_broadcasting != broadcasting)
            choose(Kind::local, broadcasting, nullptr);
        return;
    }
    std::shared_ptr<CommandGateway> clientGateway =
        m_client && m_client->state() == SyncClientState::connected ? m_client->commandGateway() : nullptr;
    const Kind kind = clientGateway ? Kind::client : Kind::stub;
    // The address is compared too, since the sync client may hand out a new gateway while the kind
    // stays client. m_gateway keeps the current one alive, so a newer one cannot share its
    // address.
    if (m_kind != kind || m_clientGateway != clientGateway.get())
        choose(kind, false, std::move(clientGateway));
}

void CommandGatewayProvider::choose(Kind kind, bool broadcasting, std::shared_ptr<CommandGateway> clientGateway) {
    m_kind = kind;
    m_broadcasting = broadcasting;
    // Taken before the move below empties clientGateway; it serves only for the comparison in
    // refresh.
    m_clientGateway = clientGateway.get();
    switch (kind) {
    case Kind::local:
        m_gateway = localGateway(broadcasting);
        break;
    case Kind::client:
        // Shared with the sync client: a holder that has not followed gatewayChanged yet gets refusals.
        m_gateway = std::move(clientGateway);
        break;
    case Kind::stub:
        m_gateway = std::make_shared<StubCommandGateway>();
        break;
    }
    // Comes last, so that a slot calling gateway() or kind() already sees the new choice.
    emit gatewayChanged();
}

std::shared_ptr<CommandGateway> CommandGatewayProvider::localGateway(bool broadcasting) const {
    auto gateway = std::make_shared<OwnedLocalGateway>(m_database, m_actingUser);
    if (m_serviceSetup)
        m_serviceSetup(gateway->service());
    if (broadcasting) {
        // The broadcaster is looked up at each commit, so one set or cleared later takes effect
        // without a rebuild; while it is null, changes are not broadcast.
        gateway->service().setOnCommitted(
            [broadcaster = m_broadcaster](const std::vector<CommittedChange>& changes,
                                          const std::optional<QString>&) {
                if (*broadcaster)
                    (*broadcaster)->broadcastCommittedChanges(changes);
            });
    }
    return gateway;
}

} // namespace brixo
