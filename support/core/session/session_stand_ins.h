#pragma once

#include "core/session/session_services.h"

#include <QStringList>
#include <exception>

namespace brixo {

class SyncModeNotifier;

// In-memory services for tests that drive the shell, sign-in and sync state directly, without a database or
// a network.

// The sync preferences by their stored keys ("sync_mode_name", "sync_server_url", ...).
class MemorySyncSettings : public SyncSettingsControl {
public:
    using SyncSettingsControl::SyncSettingsControl;

    QCoro::Task<> clearSettings() override;
    [[nodiscard]] QString storedServerUrl() const override;
    void setStoredServerUrl(QString url);
    [[nodiscard]] int clearCount() const { return m_clearCount; }
    QCoro::Task<> setServerMode() override;
    QCoro::Task<> setClientMode(DiscoveredServer server) override;
    QCoro::Task<> setClientName(QString name) override;
    [[nodiscard]] std::optional<QString> clientName() const override;
    QCoro::Task<> setLocalServerName(QString name) override;
    [[nodiscard]] std::optional<QString> localServerName() const override;
    QCoro::Task<QString> getOrCreateDeviceId() override;
    [[nodiscard]] std::optional<QString> deviceId() const override;
    [[nodiscard]] const QVariantMap& values() const { return m_values; }
    void setValue(const QString& key, const QVariant& value) { m_values.insert(key, value); }

private:
    QVariantMap m_values;
    int m_clearCount = 0;
};

class MemoryAuthSession : public AuthSession {
    Q_OBJECT

public:
    // Sign-out follows the mode: a client (or a PC without a mode) returns to local and forgets its server.
    MemoryAuthSession(SyncModeNotifier& mode, SyncSettingsControl& settings, QObject* parent = nullptr);

    QCoro::Task<std::optional<UserViewModel>> currentUser() override;
    [[nodiscard]] std::optional<UserViewModel> userNow() const override;
    QCoro::Task<> logout() override;

    void signIn(UserViewModel user);
    // The state holds an error until the next sign-in or sign-out.
    void fail(std::exception_ptr error);

private:
    SyncModeNotifier& m_mode;
    SyncSettingsControl& m_settings;
    std::optional<UserViewModel> m_user;
    std::exception_ptr m_error;
};

class MemoryWorkingTurnSource : public WorkingTurnSource {
    Q_OBJECT

public:
    using WorkingTurnSource::WorkingTurnSource;

    QCoro::Task<std::optional<WorkingTurnViewModel>> currentTurn() override;
    [[nodiscard]] std::optional<WorkingTurnViewModel> turnNow() const override { return m_turn; }

    void setTurn(std::optional<WorkingTurnViewModel> turn);
    void fail(std::exception_ptr error) { m_error = std::move(error); }

private:
    std::optional<WorkingTurnViewModel> m_turn;
    std::exception_ptr m_error;
};

class MemoryUsersDirectory : public UsersDirectory {
public:
    QCoro::Task<bool> hasAdmin() override;
    void setHasAdmin(bool hasAdmin) { m_hasAdmin = hasAdmin; }

private:
    bool m_hasAdmin = false;
};

// Until the sync server exists a start succeeds without serving anything.
class MemorySyncServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return m_running; }
    QCoro::Task<> stop() override;
    QCoro::Task<> start() override;
    void setRunning(bool running) { m_running = running; }

private:
    bool m_running = false;
};

// Until the sync client exists every connection fails with "No connection to the server".
class MemorySyncClient : public SyncClientControl {
    Q_OBJECT

public:
    using SyncClientControl::SyncClientControl;

    [[nodiscard]] SyncClientState state() const override { return m_state; }
    [[nodiscard]] bool hasClient() const override { return m_hasClient; }
    void forceReconnect() override;
    QCoro::Task<> connectTo(QString serverUrl) override;
    [[nodiscard]] std::optional<DiscoveredServer> connectedServer() const override { return std::nullopt; }
    QCoro::Task<> connectToServer(DiscoveredServer server) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<std::optional<QVariantMap>> remoteLogin(QString name, QString password) override;
    QCoro::Task<> syncInitialData() override;

    void setState(SyncClientState state, bool hasClient);
    [[nodiscard]] int reconnectCount() const { return m_reconnects; }
    [[nodiscard]] QStringList connectCalls() const { return m_connects; }

private:
    SyncClientState m_state = SyncClientState::disconnected;
    bool m_hasClient = false;
    int m_reconnects = 0;
    QStringList m_connects;
};

// Until discovery exists no server is ever found.
class MemoryServerDiscovery : public ServerDiscovery {
    Q_OBJECT

public:
    using ServerDiscovery::ServerDiscovery;

    [[nodiscard]] std::vector<DiscoveredServer> servers() const override { return {}; }
    void startDiscovery() override { m_running = true; }
    void stopDiscovery() override { m_running = false; }
    [[nodiscard]] bool running() const { return m_running; }

private:
    bool m_running = false;
};

} // namespace brixo
