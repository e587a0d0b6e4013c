#pragma once

#include "network/commands/acting_user.h"
#include "network/commands/committed_change.h"
#include "network/models/client_info.h"
#include "network/server/sign_in_throttle.h"

#include <QAbstractHttpServer>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;

namespace brixo {

class AppDatabase;
class MutationService;
class QueryService;
class SyncMessageV2;
struct ServerConnection;

struct WebSocketServerOptions {
    quint16 port = 8080;
    QHostAddress address = QHostAddress::AnyIPv4;
    // The name the status route gives; "Brixo Server" when none.
    std::optional<QString> name;
    // A larger client frame closes its connection with code 1009: until it signed in a connection sends only
    // a hello and its sign-in, which are small.
    qint64 maxFrameBytes = 64 * 1024 * 1024;
    qint64 maxFrameBytesBeforeSignIn = 16 * 1024;
    // Local time now, for the times the device list shows; tests move it.
    std::function<QDateTime()> clock;
    // The idle check's clock, which setting the time does not move; tests move it to reach the idle limit.
    std::function<std::chrono::steady_clock::time_point()> steadyClock;
};

// The sync server's network face: HTTP on one port, where /ws upgrades to the sync connection. Each socket
// says hello, signs in with a user of this PC's database and then sends its frames, which are handled one
// at a time in arrival order; its commands run through the server's mutation service as the signed-in
// user, with the user's rights checked on every command. Every committed change goes to every signed-in
// connection as a change event, and the live queries hear which entity types changed.
class WebSocketServer : public QAbstractHttpServer, public ChangeBroadcaster {
    Q_OBJECT

public:
    // Signed-in connections; the others take no slot.
    static constexpr int maxClients = 20;
    // A frame at least this long is given back to the system once handled, rather than kept for reuse.
    static constexpr qsizetype largeFrameCharacters = 1024 * 1024;

    WebSocketServer(AppDatabase& database, WebSocketServerOptions options = {}, QObject* parent = nullptr);
    ~WebSocketServer() override;

    // Binds the port exclusively; fails with StateError "Server already running", or with the listener's
    // error when the port is taken.
    void start();
    // Forgets and closes every connection and the listener; the device names and the mutation service stay.
    void stop();

    [[nodiscard]] bool isRunning() const { return !m_listener.isNull(); }
    // The port listened on, 0 while stopped.
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] int clientCount() const;
    [[nodiscard]] int signedInCount() const;
    // In registration order.
    [[nodiscard]] QList<ClientInfo> currentClients() const;
    // Sends a disconnect message, closes the socket and removes the connection.
    void disconnectClient(const QString& connectionId);

    [[nodiscard]] std::optional<QDateTime> startTime() const { return m_startTime; }
    [[nodiscard]] qint64 totalOperations() const { return m_totalOperations; }
    [[nodiscard]] qint64 charactersSent() const { return m_charactersSent; }
    [[nodiscard]] qint64 charactersReceived() const { return m_charactersReceived; }
    // Null until the first start.
    [[nodiscard]] MutationService* mutationService() const { return m_mutations.get(); }

    // The live queries, made by each start and dropped by stop; null while stopped.
    [[nodiscard]] QueryService* queryService() const { return m_queryService.get(); }
    // Tests: other live queries until the next start.
    void setQueryService(std::unique_ptr<QueryService> queryService);
    // Each change to every signed-in connection in registration order, then to the live queries.
    void broadcastCommittedChanges(const std::vector<CommittedChange>& changes) override;
    // A change written outside commands; nothing while stopped or without a registered connection.
    void broadcastChange(const QString& commandType, const Json& data, const QString& entityId,
                         const QString& entityType, qint64 seq) override;

signals:
    // The whole list after every change: a hello, a sign-in with a name, a pong, a removal.
    void clientsChanged(const QList<ClientInfo>& clients);
    void clientConnected(const QString& connectionId);
    void clientDisconnected(const QString& connectionId);
    // A client's command could not be saved for want of room on the disk; at most once a minute.
    void storageFull();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using ConnectionPtr = std::shared_ptr<ServerConnection>;

    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const;
    void logInterfaces() const;

    // /api/images/<entity>/<id>/<index>: only stored row images, so no part of the path names a file.
    void serveImage(const QHttpServerRequest& request, QTcpSocket* socket);
    QCoro::Task<> sendImage(QPointer<QTcpSocket> socket, QString entity, QString id, int index);

    void acceptSockets();
    void accept(std::unique_ptr<QWebSocket> socket);
    // Closes the connections whose time to sign in ran out, a few at a time.
    void closeSignInExpired();
    void socketGone(const ConnectionPtr& connection);
    // The TCP socket an upgraded socket talks through, still held by the listener.
    [[nodiscard]] QTcpSocket* transportOf(const QWebSocket& socket) const;
    [[nodiscard]] ConnectionPtr registered(const QString& connectionId) const;
    [[nodiscard]] QString newConnectionId() const;

    void receiveText(const ConnectionPtr& connection, const QString& text);
    void receiveHello(ServerConnection& connection, const SyncMessageV2& hello);
    QCoro::Task<> drain(ConnectionPtr connection);
    QCoro::Task<> handle(ConnectionPtr connection, const SyncMessageV2& message);
    QCoro::Task<> signIn(ConnectionPtr connection, SyncMessageV2 request);
    // Signs the connection in or out: its frame limit and its deadline for signing in follow.
    void setUser(const ConnectionPtr& connection, std::optional<ActingUser> user);
    QCoro::Task<> runCommand(ConnectionPtr connection, SyncMessageV2 message);
    QCoro::Task<> sendSnapshot(ConnectionPtr connection);
    // Sends the change events held during a snapshot that it does not already hold.
    void releaseHeldChanges(ServerConnection& connection, qint64 snapshotSeq);
    QCoro::Task<> sendDelta(ConnectionPtr connection, SyncMessageV2 request);
    QCoro::Task<> answerWatch(ConnectionPtr connection, SyncMessageV2 message);
    void endWatch(ServerConnection& connection, const SyncMessageV2& message);
    // A live query's frame; dropped when the connection is gone.
    void sendQueryFrame(const QString& connectionId, const QString& text);
    void broadcastOne(const QString& commandType, const Json& data, const QString& entityId,
                      const QString& entityType, qint64 seq);
    [[nodiscard]] std::vector<ConnectionPtr> registeredInOrder() const;
    void receivePong(ServerConnection& connection);

    // Queued to the connection's socket thread; onFailure runs here when the socket did not take it whole.
    void send(ServerConnection& connection, const SyncMessageV2& message,
              std::function<void()> onFailure = {});
    // A frame encoded elsewhere, with the length of its UTF-8 form.
    void sendEncoded(ServerConnection& connection, QString text, qint64 utf8Bytes,
                     std::function<void()> onFailure = {});
    // A change event already encoded (and counted) for every connection.
    void sendText(ServerConnection& connection, const QString& text);
    void close(ServerConnection& connection);
    void removeClient(ServerConnection& connection);
    void emitClients();

    void pingAll();
    void cleanupInactive();
    void reportStorageFull();

    AppDatabase& m_database;
    WebSocketServerOptions m_options;
    QPointer<QTcpServer> m_listener;
    std::shared_ptr<MutationService> m_mutations;
    std::optional<QDateTime> m_startTime;
    qint64 m_totalOperations = 0;
    qint64 m_charactersSent = 0;
    qint64 m_charactersReceived = 0;
    qint64 m_registrations = 0;
    std::optional<std::chrono::steady_clock::time_point> m_storageFullReported;
    QTimer m_cleanupTimer;
    QTimer m_pingTimer;
    QHash<QString, QString> m_deviceNames;
    SignInThrottle m_throttle;
    std::unique_ptr<QueryService> m_queryService;
    // Every upgraded socket, in upgrade order.
    std::vector<ConnectionPtr> m_connections;
    // Out of time to sign in, in the order they ran out.
    std::deque<std::weak_ptr<ServerConnection>> m_signInExpired;
    // Coroutines that outlive the server stop at their next step.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brixo
