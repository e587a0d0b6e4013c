#pragma once

#include "network/commands/command_channel.h"
#include "network/commands/sync_client_link.h"
#include "network/models/sync_message_v2.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>

class QWebSocket;

namespace brixo {

class Handshake;

// The client PC's link to its server: one WebSocket to the server's /ws, the hello handshake, liveness by
// ping and pong, and, once a connection has worked, reconnection with a doubling pause when it is lost.
// Every frame that arrives is published in arrival order; it knows nothing of the replica or of queries.
class SyncClient final : public QObject, public CommandChannel {
    Q_OBJECT

public:
    SyncClient(QString clientId, std::optional<QString> clientName, QString deviceId, QString serverUrl,
               QObject* parent = nullptr);
    ~SyncClient() override;

    // Completes once connected. Fails with the text the user is shown: the server unreachable, refusing,
    // silent, answering with an error or something else than helloAck, or closing during the handshake.
    // A first connection is never retried; a lost one that had worked is.
    QCoro::Task<> connect();
    // One attempt now, from a fresh count of attempts; never fails. Also after the server disconnected
    // this client (someone asks for it), not after this PC's own disconnect().
    QCoro::Task<> forceReconnect();
    // Says goodbye and closes; nothing reconnects until connect().
    QCoro::Task<> disconnect();
    // For good: nothing reconnects or is published afterwards.
    void dispose();

    // Fails with the state failure "Not connected to server" unless connected, and with "Failed to send
    // command: socket closed or error" when the socket refuses it.
    void sendCommandMessage(const SyncMessageV2& message);
    // Fails with "Not connected to server" unless connected.
    void requestSnapshot();
    // Nothing unless connected.
    void requestDelta(qint64 sinceSeq);
    // The authResponse payload; fails unless connected, with the server's "errorMessage" ("Auth failed"
    // without one), or "Auth timeout" when no answer comes.
    QCoro::Task<Json> authRequest(QString password, QString username);
    // Raises the acknowledged sequence number; never lowers it.
    void acknowledgeSeq(qint64 seq);

    void sendCommandFrame(const Command& command) override;
    int subscribeResults(ResultListener listener) override;
    void unsubscribeResults(int subscription) override;

    [[nodiscard]] SyncClientState state() const { return m_state; }
    // The server accepted a sign-in on the current connection and has not refused one of its requests
    // for want of one since.
    [[nodiscard]] bool isSignedIn() const { return m_signedIn; }
    [[nodiscard]] const std::optional<QString>& connectionId() const { return m_connectionId; }
    [[nodiscard]] const QString& serverUrl() const { return m_serverUrl; }
    [[nodiscard]] qint64 lastSeq() const { return m_lastSeq; }
    [[nodiscard]] int reconnectAttempts() const { return m_reconnectAttempts; }
    [[nodiscard]] bool isReconnectPending() const { return m_reconnectTimer.isActive(); }
    // The server sent this client away (a disconnect frame): nothing reconnects by itself until connect()
    // or forceReconnect().
    [[nodiscard]] bool disconnectedByServer() const { return m_disconnectedByServer; }

signals:
    // Each change of state, never the same twice in a row.
    void stateChanged(brixo::SyncClientState state);
    // Every frame received and read, in arrival order.
    void messageReceived(const brixo::SyncMessageV2& message);

private:
    QCoro::Task<> checkReachable(QString host, quint16 port);
    QCoro::Task<> openAndGreet(QWebSocket* socket);
    void failAttempt(QWebSocket* socket);
    void watch(QWebSocket* socket);
    void receiveText(QWebSocket* socket, const QString& text);
    void handleDisconnect(QWebSocket* socket);
    void handleError(QWebSocket* socket, const QString& error);
    void scheduleReconnect();
    void startPingTimer();
    void sendPing();
    void pongDeadline();
    void keepAlive();
    void stopTimers();
    void dropChannel();
    bool send(const SyncMessageV2& message);
    void setState(SyncClientState state);

    QString m_clientId;
    std::optional<QString> m_clientName;
    QString m_deviceId;
    QString m_serverUrl;
    QPointer<QWebSocket> m_channel;
    SyncClientState m_state = SyncClientState::disconnected;
    bool m_disposed = false;
    bool m_disconnectRequested = false;
    bool m_disconnectedByServer = false;
    bool m_hasConnected = false;
    bool m_signedIn = false;
    int m_reconnectAttempts = 0;
    qint64 m_lastSeq = 0;
    std::optional<QString> m_connectionId;
    // Pongs counted, so the deadline knows whether one came after its ping.
    qint64 m_pongs = 0;
    qint64 m_pongsAtPing = 0;
    bool m_controlPongAwaited = false;
    QTimer m_reconnectTimer;
    QTimer m_pingTimer;
    QTimer m_pongTimer;
    QTimer m_keepAliveTimer;
    std::shared_ptr<Handshake> m_handshake;
    std::map<int, ResultListener> m_resultListeners;
    int m_nextSubscription = 0;
    // Coroutines that outlive the client stop at their next step.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brixo
