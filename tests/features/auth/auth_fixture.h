#pragma once

#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/dao_test_database.h"
#include "data/repositories/local_users_repository.h"
#include "features/auth/auth.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <QVariantMap>
#include <memory>
#include <vector>

namespace brixo::test {

// A sync client whose connection state and sign-in answer the test sets.
class FakeSyncClient : public SyncClientControl {
public:
    [[nodiscard]] SyncClientState state() const override { return m_state; }
    [[nodiscard]] bool hasClient() const override { return m_state != SyncClientState::disconnected; }
    // Connects at once when the test lets it.
    void forceReconnect() override;
    [[nodiscard]] bool disconnectedByServer() const override { return false; }
    QCoro::Task<> connectTo(QString) override { co_return; }
    [[nodiscard]] std::optional<DiscoveredServer> connectedServer() const override { return server; }
    QCoro::Task<> connectToServer(DiscoveredServer target) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<std::optional<QVariantMap>> remoteLogin(QString name, QString password) override;
    QCoro::Task<> syncInitialData() override;

    void setState(SyncClientState state);

    std::optional<QVariantMap> answer;
    std::optional<DiscoveredServer> server;
    // Set: connectToServer fails with it.
    QString connectFailure;
    bool reconnects = false;
    QStringList calls;

private:
    SyncClientState m_state = SyncClientState::disconnected;
};

// The audit's acting user is whoever the sign-in state holds.
class AuthActingUser : public ActingUserContext {
public:
    [[nodiscard]] std::optional<ActingUser> actingUser() const override;
    const Auth* auth = nullptr;
};

// A real database with a server PC's interceptor, the sign-in state over its users repository and the
// sync stand-ins around it.
struct AuthScope {
    AuthScope();

    // A user with the stored password as given, its modules and areas in this order.
    void addUser(const QString& id, const QString& name, const QString& storedPassword, UserRole role,
                 const std::vector<BrixoModules>& modules = {}, const QStringList& areaIds = {});
    void login(const QString& name, const QString& password);
    void logout();
    // "<action> <entity type> <entity id> <user name>" per audit row, oldest first.
    [[nodiscard]] std::vector<QString> auditRows();

    DaoTestDatabase db;
    OperationModeHolder operationMode;
    AuthActingUser actingUser;
    AuditService audit{db.app(), actingUser};
    SyncInterceptor interceptor{db.app(), audit, operationMode};
    std::shared_ptr<LocalUsersRepository> users =
        std::make_shared<LocalUsersRepository>(db.app(), interceptor);
    SyncModeNotifier mode;
    MemorySyncSettings settings;
    FakeSyncClient client;
    Auth auth{AuthServices{mode, settings, client, [this] { return users; }, audit}};
    std::vector<bool> events;
};

} // namespace brixo::test
