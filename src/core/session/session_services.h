#pragma once

#include "core/session/user_view_model.h"
#include "core/session/working_turn_view_model.h"
#include "network/commands/sync_client_link.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace brixo {

// What the shell reads of the sign-in state, the working turn and the sync mode, server and client. The
// repositories and the sync server and client implement these.

// The sign-in state of this PC.
class AuthSession : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Waits while a sign-in or sign-out is settling; throws while the state holds an error.
    [[nodiscard]] virtual QCoro::Task<std::optional<UserViewModel>> currentUser() = 0;
    // The user known right now (none while loading or failed), for bindings.
    [[nodiscard]] virtual std::optional<UserViewModel> userNow() const = 0;
    [[nodiscard]] virtual QCoro::Task<> logout() = 0;

signals:
    // Emitted once per settled sign-in (true) or sign-out (false).
    void authStateChanges(bool signedIn);
    void userChanged();
};

// The one working turn of the installation.
class WorkingTurnSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Waits for the current value; throws when it cannot be read.
    [[nodiscard]] virtual QCoro::Task<std::optional<WorkingTurnViewModel>> currentTurn() = 0;
    [[nodiscard]] virtual std::optional<WorkingTurnViewModel> turnNow() const = 0;

signals:
    void turnChanged();
};

// The users of this PC's own database.
class UsersDirectory {
public:
    virtual ~UsersDirectory() = default;
    [[nodiscard]] virtual QCoro::Task<bool> hasAdmin() = 0;
};

// A server found on the network or typed by the user.
struct DiscoveredServer {
    QString name;
    QString address;
    int port = 8080;
    QVariantMap metadata;

    [[nodiscard]] QString url() const { return QStringLiteral("ws://%1:%2/ws").arg(address).arg(port); }
    // The log lines' form: "DiscoveredServer(<name> at <address>:<port>)".
    [[nodiscard]] QString toString() const {
        return QStringLiteral("DiscoveredServer(%1 at %2:%3)").arg(name, address).arg(port);
    }
    friend bool operator==(const DiscoveredServer&, const DiscoveredServer&) = default;
};

// The sync server of this PC.
class SyncServerControl {
public:
    virtual ~SyncServerControl() = default;
    [[nodiscard]] virtual bool isRunning() const = 0;
    [[nodiscard]] virtual QCoro::Task<> stop() = 0;
    // The WebSocket server and its announcement; fails when the server cannot start.
    [[nodiscard]] virtual QCoro::Task<> start() = 0;
};

// The stored sync preferences.
class SyncSettingsControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Removes the stored mode and server; the device name and id stay.
    [[nodiscard]] virtual QCoro::Task<> clearSettings() = 0;
    [[nodiscard]] virtual QString storedServerUrl() const = 0;
    // Stores the mode server ("sync_mode_name", "sync_mode").
    [[nodiscard]] virtual QCoro::Task<> setServerMode() = 0;
    // Stores the server's address and name, then the mode client.
    [[nodiscard]] virtual QCoro::Task<> setClientMode(DiscoveredServer server) = 0;
    // This PC's device name ("sync_client_name").
    [[nodiscard]] virtual QCoro::Task<> setClientName(QString name) = 0;
    [[nodiscard]] virtual std::optional<QString> clientName() const = 0;
    // The name this PC announces as a server ("sync_local_server_name").
    [[nodiscard]] virtual QCoro::Task<> setLocalServerName(QString name) = 0;
    [[nodiscard]] virtual std::optional<QString> localServerName() const = 0;
    // The device id, made and stored once ("sync_device_id").
    [[nodiscard]] virtual QCoro::Task<QString> getOrCreateDeviceId() = 0;
    [[nodiscard]] virtual std::optional<QString> deviceId() const = 0;

signals:
    // After every write, with the values read back.
    void settingsChanged();
};

// The servers that announce themselves on the network.
class ServerDiscovery : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual std::vector<DiscoveredServer> servers() const = 0;
    // Starting twice keeps the one discovery; a failure to start is only logged.
    virtual void startDiscovery() = 0;
    virtual void stopDiscovery() = 0;

signals:
    void serversChanged();
};

// The connection of a client PC to its server.
class SyncClientControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual SyncClientState state() const = 0;
    // Whether a sync client exists (connected or trying to).
    [[nodiscard]] virtual bool hasClient() const = 0;
    // Makes an existing, unconnected client reconnect at once, also one the server sent away; never fails.
    virtual void forceReconnect() = 0;
    // The server sent this PC away (from its list of devices): it does not reconnect by itself.
    [[nodiscard]] virtual bool disconnectedByServer() const = 0;
    [[nodiscard]] virtual QCoro::Task<> connectTo(QString serverUrl) = 0;
    // The server of the signed-in connection, when connected.
    [[nodiscard]] virtual std::optional<DiscoveredServer> connectedServer() const = 0;
    // Fails (and discovery starts again) when the connection cannot be made.
    [[nodiscard]] virtual QCoro::Task<> connectToServer(DiscoveredServer server) = 0;
    // Ends the connection and forgets the kept credentials; discovery starts again.
    [[nodiscard]] virtual QCoro::Task<> disconnect() = 0;
    // The server's answer to a sign-in ("success", "user", ...), or none; the credentials are kept for
    // signing in again after a reconnection.
    [[nodiscard]] virtual QCoro::Task<std::optional<QVariantMap>> remoteLogin(QString name,
                                                                              QString password) = 0;
    // The server's full data into the local replica; fails when the connection is gone or after 30 s.
    [[nodiscard]] virtual QCoro::Task<> syncInitialData() = 0;

signals:
    void stateChanged();
};

} // namespace brixo
