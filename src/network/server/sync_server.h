#pragma once

#include "core/session/session_services.h"
#include "network/commands/committed_change.h"
#include "network/discovery/discovery_network.h"
#include "network/models/client_info.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

namespace brixo {

class AppDatabase;
class ServerAnnouncementService;
class WebSocketServer;

// What the server PC's screens show of its sync server, as of the last refresh.
struct SyncServerState {
    Q_GADGET
    Q_PROPERTY(qint64 bytesReceived MEMBER bytesReceived)
    Q_PROPERTY(qint64 bytesSent MEMBER bytesSent)
    Q_PROPERTY(int clientCount MEMBER clientCount)
    Q_PROPERTY(bool isRunning MEMBER isRunning)
    Q_PROPERTY(QDateTime startTime READ startTimeOrNull)
    Q_PROPERTY(qint64 totalOperations MEMBER totalOperations)

public:
    qint64 bytesReceived = 0;
    qint64 bytesSent = 0;
    int clientCount = 0;
    bool isRunning = false;
    std::optional<QDateTime> startTime;
    qint64 totalOperations = 0;

    [[nodiscard]] QDateTime startTimeOrNull() const { return startTime.value_or(QDateTime()); }
    friend bool operator==(const SyncServerState&, const SyncServerState&) = default;
};

struct SyncServerOptions {
    // 8080 unless BRIXO_SYNC_PORT names another; 0 takes any free port.
    quint16 port = 8080;
    QHostAddress address = QHostAddress::AnyIPv4;
    // Where the announcement goes; the application's discovery network, read at each start, when unset.
    std::optional<DiscoveryNetwork> network;
};

// The sync server port of this run: BRIXO_SYNC_PORT when it holds a port number, else 8080.
[[nodiscard]] quint16 syncServerPortFromEnvironment();

// The server PC's sync server: the WebSocket server and its announcement on the network, started and
// stopped together. Its state is refreshed when it starts and stops, when a device connects or leaves, and
// when a screen asks (the status screen does every second, so that its traffic figures are current). The PC's
// own writes reach the connected devices through it, and nothing goes out while it is stopped.
class SyncServer : public QObject, public SyncServerControl, public ChangeBroadcaster {
    Q_OBJECT
    Q_PROPERTY(brixo::SyncServerState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int port READ port NOTIFY stateChanged)

public:
    SyncServer(AppDatabase& database, SyncSettingsControl& settings, SyncServerOptions options = {},
               QObject* parent = nullptr);
    ~SyncServer() override;

    [[nodiscard]] SyncServerState state() const { return m_state; }
    [[nodiscard]] bool isRunning() const override { return m_state.isRunning; }
    // The port listened on while running, the configured one otherwise.
    [[nodiscard]] int port() const;

    // Fails, leaving nothing listening and the state stopped, when the port or the announcement's socket
    // cannot be bound.
    QCoro::Task<> start() override;
    // Publishes the stopped state even when nothing ran.
    QCoro::Task<> stop() override;
    QCoro::Task<> restart();

    // In connection order; empty while stopped.
    [[nodiscard]] QList<ClientInfo> currentClients() const;
    // The running server, whose clientsChanged signal carries every new list; null while stopped.
    [[nodiscard]] WebSocketServer* clientsStream() const { return m_server.get(); }
    // Nothing for an id that is not connected, or while stopped.
    void disconnectClient(const QString& connectionId);
    // Reads the counters now; stateChanged only when something changed.
    void refreshState();

    void broadcastCommittedChanges(const std::vector<CommittedChange>& changes) override;
    void broadcastChange(const QString& commandType, const Json& data, const QString& entityId,
                         const QString& entityType, qint64 seq) override;

signals:
    void stateChanged();
    // The clients stream was made or dropped.
    void clientsStreamChanged();
    // A client's command could not be saved for want of room on this PC's disk.
    void storageFull();

private:
    [[nodiscard]] SyncServerState readState() const;
    void updateState();
    void dropServices();

    AppDatabase& m_database;
    SyncSettingsControl& m_settings;
    SyncServerOptions m_options;
    std::unique_ptr<WebSocketServer> m_server;
    std::unique_ptr<ServerAnnouncementService> m_announcer;
    SyncServerState m_state;
};

} // namespace brixo
