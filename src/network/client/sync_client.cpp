/*
 * Keeps one WebSocket connection to the sync server alive. connect() probes the host over TCP,
 * opens the socket, sends hello and reports connected only after helloAck; from then on protocol
 * pings and WebSocket control pings both look for a dead link. A loss leads to a single-shot
 * reconnect timer with growing delays, provided a connection has succeeded before and no
 * disconnect was requested. Socket callbacks act only for the socket held in m_channel, and
 * coroutines copy m_alive because the client may be destroyed while they wait.
 */
#include "network/client/sync_client.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "data/records/json_reader.h"

#include <QCoroAbstractSocket>
#include <QCoroSignal>
#include <QCoroWebSocket>
#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");
const QString notConnected = QStringLiteral("Not connected to server");

// Attempts count from 1. With a first delay of 1 s the waits would be 1, 2, 4 and 8 s, and so on
// up to the maximum. The exponent stops at 10, a factor of 1024, so a long outage cannot overflow
// the shift.
std::chrono::milliseconds reconnectDelay(int attempt) {
    const TimerDurations& durations = timerDurations();
    const std::chrono::milliseconds doubled =
        durations.syncClientReconnectFirst * (1 << std::min(attempt - 1, 10));
    return std::min(doubled, durations.syncClientReconnectMax);
}

} // namespace

// The wait for helloAck: completed by it, failed by anything else that comes first.
class Handshake final : public QObject {
    Q_OBJECT
public:
    // Fails with the text unless settled within the wait.
    void failAfter(std::chrono::milliseconds wait, const QString& error) {
        // The timer has this object as its context, so it does not fire once the handshake is
        // gone.
        QTimer::singleShot(wait, Qt::PreciseTimer, this, [this, error] { fail(error); });
    }
    void complete() { settle(std::nullopt); }
    void fail(const QString& error) { settle(error); }
    [[nodiscard]] bool isOpen() const { return !m_settled; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

signals:
    void settled();

private:
    // Only the first outcome counts: a timeout that fires after helloAck changes nothing. The
    // error is stored before the signal so that a resumed waiter can read it.
    void settle(std::optional<QString> error) {
        if (m_settled)
            return;
        m_settled = true;
        m_error = std::move(error);
        emit settled();
    }

    bool m_settled = false;
    std::optional<QString> m_error;
};

// One wait that ends at an event or after a limit, whichever comes first.
class Settle : public QObject {
    Q_OBJECT
public:
    explicit Settle(std::chrono::milliseconds wait) {
        QTimer::singleShot(wait, Qt::PreciseTimer, this, &Settle::settle);
    }
    void settle() {
        if (settled)
            return;
        settled = true;
        emit done();
    }
    // Must be checked before waiting for done: the signal is emitted once, and a wait that starts
    // after it would not end.
    bool settled = false;

signals:
    void done();
};

// The next authResponse after a sign-in was sent.
class AuthAnswer final : public Settle {
    Q_OBJECT
public:
    using Settle::Settle;
    void take(const SyncMessageV2& message) {
        if (settled || message.type() != SyncMessageV2Type::authResponse)
            return;
        // An answer without a payload is stored as an empty object, which authRequest treats as a
        // refusal. The payload stays unset only when the time runs out.
        payload = message.payload().value_or(Json::object());
        settle();
    }
    std::optional<Json> payload;
};

SyncClient::SyncClient(QString clientId, std::optional<QString> clientName, QString deviceId,
                       QString serverUrl, QObject* parent)
    : QObject(parent)
    , m_clientId(std::move(clientId))
    , m_clientName(std::move(clientName))
    , m_deviceId(std::move(deviceId))
    , m_serverUrl(std::move(serverUrl)) {
    // These two are one-shot deadlines, while the ping and keep-alive timers repeat.
    m_reconnectTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    for (QTimer* timer : {&m_reconnectTimer, &m_pingTimer, &m_pongTimer, &m_keepAliveTimer})
        timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        spawn([this]() -> QCoro::Task<> {
            try {
                // On failure connect() has already arranged the next attempt where one is due, so
                // the exception only needs logging here.
                co_await connect();
            } catch (...) {
                AppLogger::warning(QStringLiteral("Reconnect failed: ") + errorText(std::current_exception()),
                                   logTag);
            }
        });
    });
    QObject::connect(&m_pingTimer, &QTimer::timeout, this, &SyncClient::sendPing);
    QObject::connect(&m_pongTimer, &QTimer::timeout, this, &SyncClient::pongDeadline);
    QObject::connect(&m_keepAliveTimer, &QTimer::timeout, this, &SyncClient::keepAlive);
}

SyncClient::~SyncClient() {
    *m_alive = false;
    // m_alive is cleared before this because failing the handshake can resume openAndGreet, which
    // must then see that the client is going away.
    if (m_handshake)
        m_handshake->fail(currentL10n().sConexionCerradaSinRespuestaDelServidor());
    if (m_channel) {
        // Detached first, so that abort does not call back into an object being destroyed.
        m_channel->disconnect(this);
        m_channel->abort();
        delete m_channel.data();
    }
}

void SyncClient::setState(SyncClientState state) {
    // After dispose the state is frozen and no further stateChanged is emitted.
    if (m_disposed || m_state == state)
        return;
    m_state = state;
    // A connection starts unsigned; a new one after a loss too.
    if (state != SyncClientState::connected)
        m_signedIn = false;
    emit stateChanged(state);
}

QCoro::Task<> SyncClient::connect() {
    // A call during another attempt returns at once without an error, so a normal return does not
    // prove that the client is connected.
    if (m_disposed || m_state == SyncClientState::connecting || m_state == SyncClientState::connected)
        co_return;
    // This copy outlives the client. After a co_await it has to be checked before a member is
    // touched.
    const std::shared_ptr<bool> alive = m_alive;
    m_disconnectRequested = false;
    m_disconnectedByServer = false;
    setState(SyncClientState::connecting);
    const QUrl url(m_serverUrl);
    try {
        // The probe yields a specific reason for the user before a WebSocket is created. Port 80
        // is used when the URL names none.
        co_await checkReachable(url.host(), static_cast<quint16>(url.port(80)));
    } catch (...) {
        if (*alive && !m_disconnectRequested) {
            setState(SyncClientState::error);
            // A client that has never been connected does not retry by itself; its caller gets the
            // exception instead.
            if (m_hasConnected)
                scheduleReconnect();
        }
        throw;
    }
    if (!*alive)
        co_return;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_channel = socket;
    // Watched before it is opened, so that errors and closures during the opening reach the
    // handshake.
    watch(socket);
    try {
        co_await openAndGreet(socket);
    } catch (...) {
        if (*alive)
            failAttempt(socket);
        throw;
    }
    if (!*alive)
        co_return;
    setState(SyncClientState::connected);
    m_hasConnected = true;
    // The back-off starts over, so the next loss waits only the first delay.
    m_reconnectAttempts = 0;
    startPingTimer();
}

QCoro::Task<> SyncClient::checkReachable(QString host, quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(host, port);
    const bool reached = co_await qCoro(probe).waitForConnected(timerDurations().syncClientReachability);
    if (reached) {
        probe.abort();
        co_return;
    }
    const QString where = host + QLatin1Char(':') + QString::number(port);
    const QString message = probe.errorString();
    const QAbstractSocket::SocketError error = probe.error();
    probe.abort();
    // A wait that simply runs out can leave the socket with no error of its own, which reads as
    // UnknownSocketError, so both count as no answer.
    if (error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::UnknownSocketError)
        throw PlainError(
            QStringLiteral("El servidor en %1 no responde. Verifica la IP, el puerto y el firewall.")
                .arg(where));
    // The message text is a second test, for a refusal reported under another error code.
    if (error == QAbstractSocket::ConnectionRefusedError ||
        message.contains(QLatin1String("Connection refused")) ||
        message.contains(QLatin1String("ECONNREFUSED")))
        throw PlainError(
            QStringLiteral("No se pudo conectar al servidor en %1. Verifica que el servidor esté "
                           "ejecutándose.")
                .arg(where));
    throw PlainError(
        QStringLiteral("No se puede alcanzar el servidor en %1. Verifica la IP y el firewall (%2)")
            .arg(where, message));
}

QCoro::Task<> SyncClient::openAndGreet(QWebSocket* socket) {
    const std::shared_ptr<bool> alive = m_alive;
    auto handshake = std::make_shared<Handshake>();
    // Stored in the member so that the socket callbacks can settle it during the waits below. The
    // local pointer keeps it alive if the member is reset or replaced.
    m_handshake = handshake;
    const TimerDurations& durations = timerDurations();
    const bool opened = co_await qCoro(socket).open(QUrl(m_serverUrl), durations.syncClientOpen);
    if (!*alive)
        co_return;
    if (!opened) {
        // A reason already recorded by a callback is preferred to the socket's own text.
        const QString error = handshake->error().value_or(socket->errorString());
        handshake->fail(error);
        throw PlainError(error);
    }
    // A new socket has no ping outstanding; a flag left over from the previous one would make the
    // first keepAlive call close it.
    m_controlPongAwaited = false;
    m_keepAliveTimer.start(durations.syncClientKeepAlive);
    // An event during the opening may already have settled the handshake. Its signal would then
    // have passed, and waiting for it would not end.
    if (handshake->isOpen()) {
        handshake->failAfter(durations.syncClientHelloAck,
                             currentL10n().sNoSePudoConectarAlServidorTimeout());
        send(SyncMessageV2::hello(m_clientId, m_clientName, m_deviceId));
        co_await qCoro(handshake.get(), &Handshake::settled);
    }
    if (!*alive)
        co_return;
    // A later attempt may have stored its own handshake here, which must stay.
    if (m_handshake == handshake)
        m_handshake.reset();
    if (handshake->error())
        throw PlainError(*handshake->error());
}

void SyncClient::failAttempt(QWebSocket* socket) {
    // If the channel was dropped meanwhile, m_channel is empty or holds a newer socket, whose
    // keep-alive must go on running.
    if (m_channel == socket) {
        dropChannel();
        m_keepAliveTimer.stop();
    }
    // Detached before the abort, so that this failure is not handled a second time as a lost
    // connection.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_disconnectRequested)
        return;
    // A pending reconnection keeps its state: the failure is already counted.
    if (!m_reconnectTimer.isActive())
        setState(SyncClientState::error);
    if (m_hasConnected)
        scheduleReconnect();
}

void SyncClient::watch(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this, socket](const QString& text) { receiveText(socket, text); });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] { handleDisconnect(socket); });
    QObject::connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this, socket](QAbstractSocket::SocketError) { handleError(socket, socket->errorString()); });
    QObject::connect(socket, &QWebSocket::pong, this, [this, socket] {
        // A late pong from a replaced socket must not count as an answer from the current one.
        if (socket == m_channel)
            m_controlPongAwaited = false;
    });
}

void SyncClient::receiveText(QWebSocket* socket, const QString& text) {
    if (socket != m_channel)
        return;
    std::optional<SyncMessageV2> message;
    try {
        message = SyncMessageV2::fromJson(readJson(text.toStdString()));
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        // An unreadable message ends a handshake that is still waiting; on an established
        // connection it is only logged and skipped.
        if (m_handshake)
            m_handshake->fail(reason);
        AppLogger::warning(QStringLiteral("Error handling message: ") + reason, logTag);
        return;
    }
    // The first message that parses settles the handshake, and anything but helloAck fails it. The
    // same message still goes through the switch and messageReceived below.
    if (m_handshake && m_handshake->isOpen()) {
        if (message->type() == SyncMessageV2Type::helloAck) {
            m_connectionId = message->connectionId();
            m_handshake->complete();
        } else if (message->type() == SyncMessageV2Type::error) {
            const QString error = message->errorMessage().value_or(QString());
            m_handshake->fail(error.isEmpty() ? currentL10n().sErrorDelServidor() : error);
        } else {
            m_handshake->fail(QStringLiteral("Unexpected message before helloAck: SyncMessageV2Type.") +
                              toName(message->type()));
        }
    }
    switch (message->type()) {
    case SyncMessageV2Type::ping:
        send(SyncMessageV2::pong());
        break;
    case SyncMessageV2Type::pong:
        // Counted rather than flagged, because pongDeadline compares the total with the one noted
        // at the ping.
        ++m_pongs;
        break;
    case SyncMessageV2Type::snapshotEnd:
        // The snapshot's number is taken even if it is lower than the current one, unlike in
        // acknowledgeSeq; without a number the current one stays.
        m_lastSeq = message->seq().value_or(m_lastSeq);
        break;
    case SyncMessageV2Type::disconnect:
        // Treated as a wanted disconnect, so the closure that follows does not start a
        // reconnection. The second flag still lets forceReconnect through.
        m_disconnectRequested = true;
        m_disconnectedByServer = true;
        m_reconnectTimer.stop();
        break;
    case SyncMessageV2Type::authResponse:
        // Only the boolean true signs in. A refused answer leaves an earlier sign-in as it was.
        if (message->payload() && message->payload()->value("success", Json()) == true)
            m_signedIn = true;
        break;
    case SyncMessageV2Type::error:
        AppLogger::warning(QStringLiteral("Server error: ") + message->errorMessage().value_or(QString()),
                           logTag);
        // Only this exact text ends the sign-in; other server errors are just logged.
        if (message->errorMessage() == QStringLiteral("Authentication required"))
            m_signedIn = false;
        break;
    case SyncMessageV2Type::commandResult:
        if (message->commandResult()) {
            // A listener may leave while it is told.
            const auto listeners = m_resultListeners;
            for (const auto& [id, listener] : listeners)
                listener(*message->commandResult());
        }
        break;
    default:
        AppLogger::debug(QStringLiteral("Received ") + toName(message->type()), logTag);
        break;
    }
    // Emitted after the switch, so that receivers already find the sign-in flag and the sequence
    // number updated.
    if (!m_disposed)
        emit messageReceived(*message);
}

void SyncClient::handleDisconnect(QWebSocket* socket) {
    if (socket != m_channel)
        return;
    AppLogger::info(QStringLiteral("WebSocket disconnected (closeCode=%1, closeReason=%2)")
                        .arg(socket->closeCode())
                        .arg(socket->closeReason()),
                    logTag);
    // A closure before helloAck would otherwise keep openAndGreet waiting until its timeout. A
    // handshake that is already settled ignores this.
    if (m_handshake)
        m_handshake->fail(currentL10n().sConexionCerradaSinRespuestaDelServidor());
    dropChannel();
    socket->deleteLater();
    stopTimers();
    if (m_disconnectRequested) {
        setState(SyncClientState::disconnected);
        return;
    }
    // While a reconnection is pending the state stays reconnecting, or every remote read is refused.
    if (m_reconnectTimer.isActive() || m_state == SyncClientState::disconnected)
        return;
    // Listeners see disconnected first, then reconnecting if a retry is scheduled.
    setState(SyncClientState::disconnected);
    if (m_hasConnected)
        scheduleReconnect();
}

void SyncClient::handleError(QWebSocket* socket, const QString& error) {
    if (socket != m_channel)
        return;
    AppLogger::warning(QStringLiteral("WebSocket error: %1 (closeCode=%2, closeReason=%3)")
                           .arg(error)
                           .arg(socket->closeCode())
                           .arg(socket->closeReason()),
                       logTag);
    if (m_handshake)
        m_handshake->fail(error);
    if (m_disconnectRequested || m_reconnectTimer.isActive())
        return;
    // The channel stays set here. If a retry gets scheduled, a disconnected signal that follows
    // finds its timer active and only cleans up the socket and timers.
    setState(SyncClientState::error);
    if (m_hasConnected)
        scheduleReconnect();
}

void SyncClient::scheduleReconnect() {
    // At most one attempt is pending, so an error and a closure from the same loss raise the
    // attempt count once.
    if (m_disposed || m_disconnectRequested || m_reconnectTimer.isActive())
        return;
    ++m_reconnectAttempts;
    setState(SyncClientState::reconnecting);
    const std::chrono::milliseconds delay = reconnectDelay(m_reconnectAttempts);
    AppLogger::info(
        QStringLiteral("Reconnecting in %1ms (attempt %2)").arg(delay.count()).arg(m_reconnectAttempts),
        logTag);
    m_reconnectTimer.start(delay);
}

QCoro::Task<> SyncClient::forceReconnect() {
    // A disconnect() requested on this side stands; one sent by the server can be overridden here.
    if (m_disposed || (m_disconnectRequested && !m_disconnectedByServer) ||
        m_state == SyncClientState::connected)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    m_reconnectTimer.stop();
    stopTimers();
    if (QWebSocket* socket = m_channel) {
        dropChannel();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_reconnectAttempts = 0;
    // A connection under way is left to finish: connect() returns at once while connecting.
    if (m_state == SyncClientState::connecting)
        setState(SyncClientState::error);
    try {
        co_await connect();
    } catch (...) {
        AppLogger::warning(QStringLiteral("forceReconnect failed: ") + errorText(std::current_exception()),
                           logTag);
        // If connect() has already scheduled an attempt, the active timer makes this call do
        // nothing.
        if (*alive && m_hasConnected)
            scheduleReconnect();
    }
}

QCoro::Task<> SyncClient::disconnect() {
    const std::shared_ptr<bool> alive = m_alive;
    // Set before anything is closed, so that neither the closure nor an attempt under way
    // schedules a reconnection.
    m_disconnectRequested = true;
    m_disconnectedByServer = false;
    m_reconnectTimer.stop();
    stopTimers();
    if (QWebSocket* socket = m_channel) {
        // From here on the callbacks ignore this socket, and the local pointer carries it through
        // the goodbye.
        dropChannel();
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->sendTextMessage(SyncMessageV2::disconnect().encode());
            // Waits at most 2 seconds for the closing handshake, so a silent server cannot hold up
            // the disconnect.
            const auto closed = std::make_shared<Settle>(std::chrono::seconds(2));
            QObject::connect(socket, &QWebSocket::disconnected, closed.get(), &Settle::settle);
            socket->close();
            // The socket may have closed within close() itself, and done would then already have
            // been emitted.
            if (!closed->settled)
                co_await qCoro(closed.get(), &Settle::done);
        }
        // The socket is a child of the client, so if the client was destroyed during the wait, the
        // socket went with it.
        if (*alive)
            socket->deleteLater();
    }
    if (!*alive)
        co_return;
    m_connectionId.reset();
    setState(SyncClientState::disconnected);
    AppLogger::info(QStringLiteral("Disconnected from server"), logTag);
}

void SyncClient::dispose() {
    if (m_disposed)
        return;
    // Started before the flag is set: the task runs at once up to its first wait, so the goodbye
    // message still goes out. If it has to wait for the closure, its later state change is no
    // longer signalled.
    spawn(disconnect());
    m_disposed = true;
    m_reconnectTimer.stop();
    stopTimers();
}

void SyncClient::startPingTimer() {
    m_pingTimer.start(timerDurations().syncClientPing);
}

void SyncClient::sendPing() {
    if (m_state != SyncClientState::connected)
        return;
    send(SyncMessageV2::ping());
    // The total so far is the baseline: with 5 pongs at this point, pongDeadline wants at least 6.
    m_pongsAtPing = m_pongs;
    m_pongTimer.start(timerDurations().syncClientPong);
}

void SyncClient::pongDeadline() {
    if (m_pongs > m_pongsAtPing || !m_channel)
        return;
    AppLogger::warning(QStringLiteral("No pong received after ping, reconnecting..."), logTag);
    QWebSocket* socket = m_channel;
    // The signals are cut before the abort, so the loss is handled once, by the direct call below.
    // m_channel must still hold the socket then, because handleDisconnect ignores any other.
    socket->disconnect(this);
    socket->abort();
    m_channel = socket;
    handleDisconnect(socket);
}

void SyncClient::keepAlive() {
    QWebSocket* socket = m_channel;
    if (!socket)
        return;
    // The timer's interval doubles as the time limit: a control ping still unanswered when the
    // next one is due means the link is taken as dead.
    if (m_controlPongAwaited) {
        AppLogger::warning(QStringLiteral("Keep-alive ping unanswered, closing the connection"), logTag);
        socket->disconnect(this);
        socket->abort();
        handleDisconnect(socket);
        return;
    }
    m_controlPongAwaited = true;
    socket->ping();
}

void SyncClient::stopTimers() {
    // The reconnect timer is left out on purpose of the callers: handleDisconnect must keep a
    // pending attempt, and the methods that cancel it stop it themselves.
    m_pingTimer.stop();
    m_pongTimer.stop();
    m_keepAliveTimer.stop();
}

void SyncClient::dropChannel() {
    // Only forgets the socket; aborting and deleting it is left to the caller, which therefore
    // needs its own pointer.
    m_channel.clear();
}

// True means the text was handed to the socket, not that the server received it.
bool SyncClient::send(const SyncMessageV2& message) {
    if (!m_channel || m_channel->state() != QAbstractSocket::ConnectedState)
        return false;
    try {
        m_channel->sendTextMessage(message.encode());
        return true;
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Error sending message: ") + QString::fromUtf8(error.what()),
                           logTag);
        return false;
    }
}

void SyncClient::sendCommandMessage(const SyncMessageV2& message) {
    // Being connected includes a completed helloAck, so no command goes out on a socket that is
    // merely open.
    if (m_state != SyncClientState::connected)
        throw StateError(notConnected);
    if (!send(message))
        throw StateError(QStringLiteral("Failed to send command: socket closed or error"));
}

void SyncClient::sendCommandFrame(const Command& command) {
    sendCommandMessage(SyncMessageV2::command(command));
}

int SyncClient::subscribeResults(ResultListener listener) {
    // The id is the key that unsubscribeResults takes; erasing an unknown one does nothing.
    const int id = m_nextSubscription++;
    m_resultListeners.emplace(id, std::move(listener));
    return id;
}

void SyncClient::unsubscribeResults(int subscription) {
    m_resultListeners.erase(subscription);
}

void SyncClient::requestSnapshot() {
    if (m_state != SyncClientState::connected) {
        AppLogger::warning(QStringLiteral("requestSnapshot called but not connected (state: %1)")
                               .arg(syncClientStateText(m_state)),
                           logTag);
        throw StateError(notConnected);
    }
    send(SyncMessageV2::snapshotRequest());
    AppLogger::debug(QStringLiteral("Client sent snapshotRequest"), logTag);
}

void SyncClient::requestDelta(qint64 sinceSeq) {
    // Returns silently when not connected, whereas requestSnapshot throws.
    if (m_state != SyncClientState::connected)
        return;
    send(SyncMessageV2::deltaRequest(sinceSeq));
    AppLogger::debug(QStringLiteral("Client sent deltaRequest(sinceSeq=%1)").arg(sinceSeq), logTag);
}

QCoro::Task<Json> SyncClient::authRequest(QString password, QString username) {
    if (m_state != SyncClientState::connected)
        throw StateError(notConnected);
    auto answer = std::make_shared<AuthAnswer>(timerDurations().syncClientSignIn);
    // Connected before the request is sent, so the answer cannot be missed. The time limit already
    // runs from the object's creation.
    QObject::connect(this, &SyncClient::messageReceived, answer.get(), &AuthAnswer::take);
    send(SyncMessageV2::authRequest(username, password));
    if (!answer->settled)
        co_await qCoro(static_cast<Settle*>(answer.get()), &Settle::done);
    // No payload here means that the limit passed without an authResponse.
    if (!answer->payload)
        throw PlainError(QStringLiteral("Auth timeout"));
    const Json& payload = *answer->payload;
    if (payload.value("success", Json()) != true) {
        // The server's text is used only if it is a non-empty string; a missing or differently
        // typed one gives the fixed message.
        const Json message = payload.value("errorMessage", Json());
        throw PlainError(message.is_string() && !message.get<std::string>().empty()
                             ? QString::fromStdString(message.get<std::string>())
                             : QStringLiteral("Auth failed"));
    }
    co_return payload;
}

void SyncClient::acknowledgeSeq(qint64 seq) {
    // The number does not go back: with 40 stored, 38 leaves 40 and 45 makes it 45.
    m_lastSeq = std::max(m_lastSeq, seq);
}

} // namespace brixo

#include "sync_client.moc"
