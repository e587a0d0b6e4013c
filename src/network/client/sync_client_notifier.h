#pragma once

#include "core/session/session_services.h"
#include "core/update/connectivity_monitor.h"
#include "network/commands/sync_client_link.h"
#include "network/models/sync_message_v2.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brixo {

class AppDatabase;
class ClientCommandGateway;
class ClientDatabaseOperations;
class OneShot;
struct SnapshotCollection;
class SyncClient;

// What screens read of the client's link: the server it belongs to and the state, together.
struct SyncClientStatus {
    Q_GADGET
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString serverName MEMBER serverName)
    Q_PROPERTY(QString serverUrl MEMBER serverUrl)

public:
    QString state;
    QString serverName;
    QString serverUrl;
};

// The client PC's controller of its link to the server: it opens and ends the connection, signs in
// through the server, keeps the replica in step (snapshot, change events in sequence, delta pages) and
// holds the command gateway the remote writes go through while a connection exists.
// Incoming frames are worked off one at a time, each one's database work finished before the next.
class SyncClientNotifier final : public SyncClientControl, public SyncClientLink {
    Q_OBJECT
    Q_PROPERTY(brixo::SyncClientStatus status READ status NOTIFY stateChanged)

public:
    // Whole snapshots come in this many chunks, one per replicated table.
    static constexpr qint64 snapshotChunkCount = 32;

    SyncClientNotifier(AppDatabase& database, SyncSettingsControl& settings, ServerDiscovery& discovery,
                       ConnectivityMonitor& connectivity, QObject* parent = nullptr);
    ~SyncClientNotifier() override;

    // Completes once connected; fails with the connection's text (state error, discovery running again).
    // Does nothing while a client exists, whichever server is asked for.
    QCoro::Task<> connect(DiscoveredServer server);
    QCoro::Task<> connectToServer(DiscoveredServer server) override { return connect(std::move(server)); }
    QCoro::Task<> connectTo(QString serverUrl) override;
    QCoro::Task<> disconnect() override;
    void forceReconnect() override;
    [[nodiscard]] bool disconnectedByServer() const override;
    // One attempt now, awaited.
    QCoro::Task<> reconnectNow();

    QCoro::Task<std::optional<QVariantMap>> remoteLogin(QString name, QString password) override;
    QCoro::Task<> syncInitialData() override;

    [[nodiscard]] SyncClientState state() const override { return m_state; }
    [[nodiscard]] bool hasClient() const override { return m_client != nullptr; }
    [[nodiscard]] std::optional<DiscoveredServer> connectedServer() const override {
        return m_connectedServer;
    }
    [[nodiscard]] std::shared_ptr<CommandGateway> commandGateway() const override;
    [[nodiscard]] SyncClientStatus status() const;

    // The transport of the connection, none between connections.
    [[nodiscard]] SyncClient* client() const { return m_client.get(); }
    // The highest server sequence number whose change, and every one before it, is in the replica.
    [[nodiscard]] qint64 lastAppliedSeq() const { return m_lastAppliedSeq; }
    [[nodiscard]] bool isSnapshotInProgress() const { return m_snapshot != nullptr; }
    [[nodiscard]] bool isCatchingUp() const { return m_catchUp != nullptr; }
    // Change events received above the cursor and not applied yet.
    [[nodiscard]] std::size_t heldEventCount() const { return m_held.size() + m_heldUnnumbered.size(); }
    [[nodiscard]] bool hasPendingChangeEvent() const { return m_pending.has_value(); }

    // A change's data: an object as it is, a non-empty JSON text decoded (it must give an object),
    // anything else an empty object.
    [[nodiscard]] static Json parsePayload(const Json& value);

signals:
    // The replica took changes of these entity types (a change event, a delta page or a whole snapshot).
    void replicaChanged(const QStringList& entityTypes);
    // The gateway was made or let go; commandGateway() tells which.
    void commandGatewayChanged();
    // A connection's transport is in use (connect succeeded) or gone (disconnect); client() tells which.
    // Whatever lives per connection (live queries) is made and dropped on it.
    void clientChanged();
    // Emitted once a signed-in link is usable again after an automatic reconnection: re-authenticated
    // and caught up (or resynchronised).
    void resynchronized();

private:
    void publish(std::optional<DiscoveredServer> server, SyncClientState state);
    void followClientState(SyncClientState state);
    QCoro::Task<> handleAutoReconnected(quint64 link);
    void requestSnapshotResync();
    QCoro::Task<> resyncBySnapshot();
    void startConnectivityWatcher();
    void stopConnectivityWatcher();
    void connectivityReported(const QList<ConnectivityMonitor::Kind>& kinds);
    // Everything of the connection but the client itself, as disconnect and a failed connect leave it.
    void releaseSession();

    // Replication, worked off in sync_client_replication.cpp.
    void enqueue(const SyncMessageV2& message);
    QCoro::Task<> processMessageQueue(quint64 session);
    QCoro::Task<> handleSyncMessage(SyncMessageV2 message);
    void handleError(const SyncMessageV2& message);
    void handleSnapshotChunk(const SyncMessageV2& message);
    QCoro::Task<> handleSnapshotEnd(SyncMessageV2 message);
    QCoro::Task<> handleDeltaResponse(SyncMessageV2 message);
    QCoro::Task<> handleChangeEvent(SyncMessageV2 message);
    // The event that failed, tried again before any later one; the third failed retry takes a snapshot.
    QCoro::Task<> retryPendingEvent();
    // Applies one event; the failure's text when its database work failed.
    QCoro::Task<std::optional<QString>> applyChangeEvent(SyncMessageV2 message);
    // Applies the held events that connect to the cursor, in sequence, until one is missing or fails.
    QCoro::Task<> applyHeldEvents();
    [[nodiscard]] bool holdsEvents() const;
    void hold(const SyncMessageV2& message);
    void gapTimedOut();
    void finishCatchUp();

    AppDatabase& m_database;
    SyncSettingsControl& m_settings;
    ServerDiscovery& m_discovery;
    ConnectivityMonitor& m_connectivity;

    std::unique_ptr<SyncClient> m_client;
    // Shared with the database work under way, which may end after a disconnect.
    std::shared_ptr<ClientDatabaseOperations> m_replica;
    std::shared_ptr<ClientCommandGateway> m_gateway;
    QMetaObject::Connection m_stateFeed;
    QMetaObject::Connection m_messageFeed;
    QMetaObject::Connection m_connectivityFeed;
    std::optional<QList<ConnectivityMonitor::Kind>> m_lastConnectivity;

    std::optional<DiscoveredServer> m_connectedServer;
    SyncClientState m_state = SyncClientState::disconnected;
    bool m_initialConnect = false;
    bool m_connecting = false;
    std::shared_ptr<SnapshotCollection> m_snapshot;
    std::shared_ptr<OneShot> m_catchUp;
    // A delta asked for because held events did not connect; its pages end it.
    bool m_gapDeltaAsked = false;
    QTimer m_gapTimer;
    // Tries the failed event again when no later event comes to do it; the queue runs the retry.
    QTimer m_retryTimer;
    bool m_retryDue = false;
    std::optional<std::pair<QString, QString>> m_credentials;

    std::deque<SyncMessageV2> m_queue;
    bool m_processing = false;
    std::optional<SyncMessageV2> m_pending;
    int m_pendingRetries = 0;
    std::map<qint64, SyncMessageV2> m_held;
    std::deque<SyncMessageV2> m_heldUnnumbered;
    qint64 m_lastAppliedSeq = 0;
    // Raised by each connect and disconnect: work of an earlier connection stops at its next step.
    quint64 m_session = 0;
    // Raised by each connected report of the transport.
    quint64 m_link = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brixo
