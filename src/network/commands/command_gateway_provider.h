#pragma once

#include "network/commands/command_gateway.h"

#include <QObject>
#include <functional>
#include <memory>

namespace brixo {

class ActingUserContext;
class AppDatabase;
class ChangeBroadcaster;
class MutationService;
class OperationModeHolder;
class SyncClientLink;

// The gateway the remote repositories write through, following the operation mode and the sync client:
// on a server or with no mode chosen the PC's own mutation service (on a server its committed changes go
// to the broadcast); on a client the sync client's gateway while it is connected, else a stub that
// answers at once with an error.
class CommandGatewayProvider final : public QObject {
    Q_OBJECT
public:
    enum class Kind { local, client, stub };
    Q_ENUM(Kind)

    // Prepares each new mutation service (the server's custom actions are installed this way).
    using ServiceSetup = std::function<void(MutationService&)>;

    CommandGatewayProvider(AppDatabase& database, const ActingUserContext& actingUser,
                           const OperationModeHolder& mode, QObject* parent = nullptr);
    ~CommandGatewayProvider() override;

    // Builds the local gateway again when it is the current one.
    void setServiceSetup(ServiceSetup setup);
    // The sync server's broadcast; null while it does not run.
    void setChangeBroadcaster(ChangeBroadcaster* broadcaster) { *m_broadcaster = broadcaster; }
    // The sync client of a client PC; its owner calls refresh() when its state or gateway changes.
    void setSyncClientLink(const SyncClientLink* client);

    // Shared, so that a holder of an earlier gateway keeps a valid one until it follows gatewayChanged.
    [[nodiscard]] std::shared_ptr<CommandGateway> gateway() const { return m_gateway; }
    [[nodiscard]] Kind kind() const { return m_kind; }

public slots:
    // Chooses again; emits gatewayChanged when the choice is another gateway.
    void refresh();

signals:
    void gatewayChanged();

private:
    [[nodiscard]] std::shared_ptr<CommandGateway> localGateway(bool broadcasting) const;
    void choose(Kind kind, bool broadcasting, std::shared_ptr<CommandGateway> clientGateway);

    AppDatabase& m_database;
    const ActingUserContext& m_actingUser;
    const OperationModeHolder& m_mode;
    const SyncClientLink* m_client = nullptr;
    // Shared with the local gateways' callbacks, which may outlive this provider.
    std::shared_ptr<ChangeBroadcaster*> m_broadcaster = std::make_shared<ChangeBroadcaster*>(nullptr);
    ServiceSetup m_serviceSetup;
    Kind m_kind = Kind::stub;
    bool m_broadcasting = false;
    CommandGateway* m_clientGateway = nullptr;
    std::shared_ptr<CommandGateway> m_gateway;
};

} // namespace brixo
