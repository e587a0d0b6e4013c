/*
 * Answers HTTP requests and WebSocket upgrades on one port and keeps the list of open connections.
 * accept() wires each upgraded socket to this object, moves it to a SocketThread and starts its
 * sign-in wait; outgoing text is then queued to that thread. Committed changes come back from the
 * mutation service through the callbacks set in start() and are broadcast. A connection leaves in
 * two steps: removeClient() unregisters it and tells the listeners, and socketGone() takes it off
 * the list once its socket has closed. Two timers drop clients that leave a ping unanswered or
 * stay quiet too long.
 */
#include "network/server/web_socket_server.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "network/commands/mutation_service.h"
#include "network/custom_commands/custom_command_executor.h"
#include "network/server/command_audit.h"
#include "network/server/command_rights.h"
#include "network/server/query_service.h"
#include "network/server/server_connection.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");
// The system caps it at its own limit (net.core.somaxconn on Linux).
constexpr int listenBacklog = 4096;

// Every answer carries them, whatever the route.
constexpr std::pair<const char*, const char*> allowOrigin{"Access-Control-Allow-Origin", "*"};
constexpr std::pair<const char*, const char*> allowMethods{"Access-Control-Allow-Methods",
                                                           "GET, POST, OPTIONS"};
constexpr std::pair<const char*, const char*> allowHeaders{"Access-Control-Allow-Headers", "Content-Type"};

// Without a content type that header is left out, as in the bodiless 204 and 404 answers.
void respond(QHttpServerResponder responder, QHttpServerResponder::StatusCode status,
             const QByteArray& body = {}, const QByteArray& contentType = {}) {
    if (contentType.isEmpty()) {
        responder.write(body, {allowOrigin, allowMethods, allowHeaders}, status);
        return;
    }
    responder.write(body, {allowOrigin, allowMethods, allowHeaders, {"Content-Type", contentType}}, status);
}

bool isUpgrade(const QHttpServerRequest& request) {
    return request.value(QByteArrayLiteral("upgrade"))
               .compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0;
}

} // namespace

WebSocketServer::WebSocketServer(AppDatabase& database, WebSocketServerOptions options, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_database(database)
    , m_options(std::move(options)) {
    // Only the wiring happens here; the timers run from a successful start() until stop().
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebSocketServer::acceptSockets);
    connect(&m_cleanupTimer, &QTimer::timeout, this, &WebSocketServer::cleanupInactive);
    connect(&m_pingTimer, &QTimer::timeout, this, &WebSocketServer::pingAll);
}

// start() makes a query service of its own and replaces what was set before, so a service given
// here has to come after it.
void WebSocketServer::setQueryService(std::unique_ptr<QueryService> queryService) {
    m_queryService = std::move(queryService);
}

WebSocketServer::~WebSocketServer() {
    // Expires the weak pointers held by the mutation service's callbacks, which then do nothing
    // instead of reaching into a destroyed server.
    m_alive.reset();
    // The socket threads end here, while the server they report to is whole, even for a connection that a
    // coroutine still holds: a gone connection sends nothing more.
    for (const ConnectionPtr& connection : m_connections) {
        connection->gone = true;
        // Cuts the links made in accept(), so that this close is not reported to socketGone().
        connection->socket->socket()->disconnect(this);
        connection->socket->close();
        connection->socket.reset();
    }
}

void WebSocketServer::start() {
    if (m_listener)
        throw StateError(QStringLiteral("Server already running"));
    // A listener of our own: the port is bound exclusively and its failure has a text.
    auto* listener = new QTcpServer(this);
    // A burst of connections (a flood, or every till coming back at once) waits in the system's queue
    // instead of overflowing it: an attempt dropped there is tried again only a second or more later.
    listener->setListenBacklogSize(listenBacklog);
    // A failed listen leaves m_listener null, so start() can be called again. The error text is
    // copied before the listener that holds it is deleted.
    if (!listener->listen(m_options.address, m_options.port)) {
        const QString error = listener->errorString();
        delete listener;
        throw std::runtime_error(
            QStringLiteral("Could not listen on port %1: %2").arg(m_options.port).arg(error).toStdString());
    }
    // From here on the HTTP server takes its connections from this listener.
    bind(listener);
    m_listener = listener;
    m_mutations = std::make_shared<MutationService>(m_database);
    installServerExecutors(m_mutations->operations(), m_database);
    // This check captures the database alone and not the server, so it needs no alive test like
    // the callbacks further down.
    m_mutations->setAuthorization([&database = m_database](Connection& connection, const Command& command,
                                                           const std::optional<ActingUser>& user) {
        requireCommandRight(connection, database, user, command);
    });
    m_mutations->setAudit(
        [audit = std::make_shared<CommandAudit>(m_database)](
            Connection& connection, const Command& command, const MutationService::CommandWork& work,
            const std::optional<ActingUser>& user) { return (*audit)(connection, command, work, user); });
    m_mutations->setOnStorageFull([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            reportStorageFull();
    });
    // Told after each commit, before the command's result is sent: the sender hears of its own changes
    // first. The sender is not left out.
    m_mutations->setOnCommitted(
        [this, alive = std::weak_ptr<bool>(m_alive)](const std::vector<CommittedChange>& changes,
                                                     const std::optional<QString>&) {
            if (!alive.expired())
                broadcastCommittedChanges(changes);
        });
    // The query service knows its clients by connection id, so it holds no connection alive;
    // removeClient() tells it when an id leaves.
    m_queryService =
        std::make_unique<QueryService>(m_database, [this](const QString& connectionId, const QString& text) {
            sendQueryFrame(connectionId, text);
        });
    m_startTime = now();
    // The figures belong to one run: a later start counts from zero again.
    m_totalOperations = 0;
    m_charactersSent = 0;
    m_charactersReceived = 0;
    AppLogger::info(QStringLiteral("Server listening on port %1").arg(port()), logTag);
    logInterfaces();
    // Started last, so a start that failed to listen leaves no timer running.
    m_cleanupTimer.start(timerDurations().syncServerCleanup);
    m_pingTimer.start(timerDurations().syncServerPing);
}

void WebSocketServer::stop() {
    m_cleanupTimer.stop();
    m_pingTimer.stop();
    // Forgotten first: the close events that follow find nothing to remove.
    std::vector<ConnectionPtr> connections = std::move(m_connections);
    // A moved-from vector is valid but its content is not specified; clear() makes sure that it is
    // empty.
    m_connections.clear();
    m_signInExpired.clear();
    for (const ConnectionPtr& connection : connections) {
        connection->gone = true;
        // Cleared directly instead of through removeClient(), so stopping does not emit
        // clientDisconnected and a new client list for each device. The gone flag makes
        // sendEncoded() drop whatever a coroutine still tries to send.
        connection->registered = false;
        connection->socket->socket()->disconnect(this);
        connection->socket->close();
    }
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    if (m_queryService) {
        // Disposed while the object is still whole, then freed; removeClient() checks for null
        // because of this reset.
        m_queryService->dispose();
        m_queryService.reset();
    }
    m_startTime.reset();
    AppLogger::info(QStringLiteral("Server stopped"), logTag);
}

quint16 WebSocketServer::port() const {
    // The port really bound, which differs from the configured one when that is 0; without a
    // listener it is 0.
    return m_listener ? m_listener->serverPort() : 0;
}

int WebSocketServer::clientCount() const {
    // Connections that have upgraded but not registered are left out here. With three open
    // sockets, two registered and one of these signed in, clientCount() gives 2 and
    // signedInCount() 1.
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const ConnectionPtr& connection) { return connection->registered; }));
}

int WebSocketServer::signedInCount() const {
    return int(std::count_if(m_connections.begin(), m_connections.end(), [](const ConnectionPtr& connection) {
        return connection->registered && connection->user;
    }));
}

std::vector<WebSocketServer::ConnectionPtr> WebSocketServer::registeredInOrder() const {
    std::vector<ConnectionPtr> listed;
    std::copy_if(m_connections.begin(), m_connections.end(), std::back_inserter(listed),
                 [](const ConnectionPtr& connection) { return connection->registered; });
    // The list is kept in order of upgrade, which need not be the order of registration: if A
    // connects before B but registers after it, the result is B, A.
    std::sort(listed.begin(), listed.end(), [](const ConnectionPtr& a, const ConnectionPtr& b) {
        return a->registration < b->registration;
    });
    return listed;
}

QList<ClientInfo> WebSocketServer::currentClients() const {
    QList<ClientInfo> clients;
    for (const ConnectionPtr& connection : registeredInOrder())
        clients.append(connection->info());
    return clients;
}

void WebSocketServer::disconnectClient(const QString& connectionId) {
    const ConnectionPtr connection = registered(connectionId);
    if (!connection)
        return;
    // The farewell has to be queued before the close, because the socket's thread runs both in the
    // order they were given. The local shared pointer keeps the connection alive even if a
    // listener of removeClient() drops it from the list.
    send(*connection, SyncMessageV2::disconnect());
    removeClient(*connection);
    close(*connection);
}

// True means that the request was answered or is left to the upgrade; false passes it to
// missingHandler() for a 404. An upgrade on a path other than /ws therefore ends as a 404 too.
bool WebSocketServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    // Returning true without an answer hands the socket to the WebSocket upgrade.
    if (isUpgrade(request))
        return path == QLatin1String("/ws");
    // Tested before the routes, so a browser's preflight gets its 204 with the allow headers on
    // whatever path it asks for.
    if (request.method() == QHttpServerRequest::Method::Options) {
        respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::NoContent);
        return true;
    }
    if (path == QLatin1String("/api/status")) {
        // The count covers registered devices, not sockets that are merely open.
        const Json status{{"status", "ok"},
                          {"clients", clientCount()},
                          {"name", m_options.name.value_or(QStringLiteral("Brixo Server")).toStdString()}};
        respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::Ok,
                QByteArray::fromStdString(status.dump()), QByteArrayLiteral("application/json"));
        return true;
    }
    if (path.startsWith(QLatin1String("/api/images/"))) {
        serveImage(request, socket);
        return true;
    }
    return false;
}

void WebSocketServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound);
}

QDateTime WebSocketServer::now() const {
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTime();
}

// Used for idle times and for the spacing of storage reports, where setting the PC's clock must
// not shorten or stretch an interval. now() gives the wall clock, for times that are shown.
std::chrono::steady_clock::time_point WebSocketServer::steadyNow() const {
    return m_options.steadyClock ? m_options.steadyClock() : std::chrono::steady_clock::now();
}

void WebSocketServer::logInterfaces() const {
    // No address is filtered out, so loopback and IPv6 ones are logged as well when the machine
    // has them.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QString address = entry.ip().toString();
            AppLogger::info(QStringLiteral("Server IP: %1 on %2 → ws://%1:%3/ws")
                                .arg(address, interface.humanReadableName())
                                .arg(port()),
                            logTag);
        }
}

void WebSocketServer::acceptSockets() {
    // Drains the queue, since more than one socket may be pending by the time the signal is
    // handled.
    while (hasPendingWebSocketConnections())
        accept(nextPendingWebSocketConnection());
}

QString WebSocketServer::newConnectionId() const {
    // The count covers registered clients, so it stays the same while new sockets have yet to
    // register and cannot tell them apart by itself. If conn_5000_2 is taken, conn_5000_2_1 is
    // tried, then conn_5000_2_2.
    const QString base =
        QStringLiteral("conn_%1_%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(clientCount());
    // Two upgrades within one millisecond at the same count would share the id.
    QString id = base;
    for (int suffix = 1; std::any_of(m_connections.begin(), m_connections.end(),
                                     [&](const ConnectionPtr& connection) { return connection->id == id; });
         ++suffix)
        id = base + QStringLiteral("_%1").arg(suffix);
    return id;
}

void WebSocketServer::accept(std::unique_ptr<QWebSocket> socket) {
    if (!socket)
        return;
    auto connection = std::make_shared<ServerConnection>();
    connection->id = newConnectionId();
    const QHostAddress peer = socket->peerAddress();
    connection->address = peer.isNull() ? QStringLiteral("unknown") : peer.toString();
    // Set directly while the socket is still on this thread; once it has moved, limits go through
    // setIncomingLimit(). The small limit holds until setUser() reports a sign-in.
    socket->setMaxAllowedIncomingFrameSize(quint64(m_options.maxFrameBytesBeforeSignIn));
    socket->setMaxAllowedIncomingMessageSize(quint64(m_options.maxFrameBytesBeforeSignIn));
    // Stays valid after the unique pointer is moved into the SocketThread, which takes over the
    // same object.
    QWebSocket* raw = socket.get();
    // The connection owns both the socket and the timer whose handlers are set below. A strong
    // pointer captured in them would form a cycle and keep the connection from being freed.
    const std::weak_ptr<ServerConnection> weak = connection;
    connect(raw, &QWebSocket::textMessageReceived, this, [this, weak](const QString& text) {
        if (const ConnectionPtr connection = weak.lock())
            receiveText(connection, text);
    });
    // A binary frame is answered with an error and the connection stays open.
    connect(raw, &QWebSocket::binaryMessageReceived, this, [this, weak](const QByteArray&) {
        if (const ConnectionPtr connection = weak.lock(); connection && !connection->gone)
            send(*connection, SyncMessageV2::error(QStringLiteral("Binary frames are not supported")));
    });
    connect(raw, &QWebSocket::disconnected, this, [this, weak] {
        if (const ConnectionPtr connection = weak.lock())
            socketGone(connection);
    });
    // Connected first, so no frame that arrives once the thread runs is missed.
    connection->socket = std::make_unique<SocketThread>(std::move(socket), transportOf(*raw));
    connection->signInWait.setSingleShot(true);
    connect(&connection->signInWait, &QTimer::timeout, this, [this, weak] {
        m_signInExpired.push_back(weak);
        // Only the entry that finds the queue empty posts a pass; closeSignInExpired() posts the
        // next one itself while entries remain. So one pass is pending at a time, however many
        // waits end together.
        if (m_signInExpired.size() == 1)
            QMetaObject::invokeMethod(this, &WebSocketServer::closeSignInExpired, Qt::QueuedConnection);
    });
    connection->signInWait.start(timerDurations().syncServerSignInWait);
    m_connections.push_back(std::move(connection));
}

void WebSocketServer::closeSignInExpired() {
    // A few in each pass of the event loop: a flood's connections all expire together, and closing them at
    // once (each one's client may open again at once) would hold every other answer for as long.
    constexpr int perPass = 16;
    // With 40 expired waits the passes take 16, 16 and 8 entries, and other events get their turn
    // in between.
    for (int i = 0; i < perPass && !m_signInExpired.empty(); ++i) {
        const ConnectionPtr connection = m_signInExpired.front().lock();
        m_signInExpired.pop_front();
        // The entry may be out of date by now: its connection may have been freed, signed in or
        // closed while it stood in the queue.
        if (!connection || connection->user || connection->gone)
            continue;
        removeClient(*connection);
        close(*connection);
    }
    if (!m_signInExpired.empty())
        QMetaObject::invokeMethod(this, &WebSocketServer::closeSignInExpired, Qt::QueuedConnection);
}

void WebSocketServer::socketGone(const ConnectionPtr& connection) {
    // The close code and reason may be read from this thread because the socket has disconnected
    // and no longer changes them.
    const QWebSocket& socket = *connection->socket->socket();
    if (connection->registered)
        AppLogger::debug(QStringLiteral("Client %1 disconnected (%2 %3)")
                             .arg(connection->id)
                             .arg(int(socket.closeCode()))
                             .arg(socket.closeReason()),
                         logTag);
    // Comes after the log line, which needs the registered flag, and does nothing for a connection
    // already unregistered by a ping, an idle pass or disconnectClient().
    removeClient(*connection);
    connection->gone = true;
    connection->signInWait.stop();
    // Last, because this may drop the list's final hold on the connection; the caller's shared
    // pointer keeps it alive until this method returns.
    std::erase(m_connections, connection);
}

QTcpSocket* WebSocketServer::transportOf(const QWebSocket& socket) const {
    if (!m_listener)
        return nullptr;
    // The match is by both ends' ports and the peer's address. Only direct children are searched:
    // a transport that SocketThread has taken over is a child of its WebSocket and no longer a
    // candidate. Without a match the socket stays on the server's thread.
    for (QTcpSocket* transport : m_listener->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        if (transport->peerPort() == socket.peerPort() && transport->peerAddress() == socket.peerAddress() &&
            transport->localPort() == socket.localPort())
            return transport;
    return nullptr;
}

WebSocketServer::ConnectionPtr WebSocketServer::registered(const QString& connectionId) const {
    const auto found =
        std::find_if(m_connections.begin(), m_connections.end(), [&](const ConnectionPtr& connection) {
            return connection->registered && connection->id == connectionId;
        });
    return found == m_connections.end() ? nullptr : *found;
}

void WebSocketServer::send(ServerConnection& connection, const SyncMessageV2& message,
                           std::function<void()> onFailure) {
    // The size of the dumped string is its length in UTF-8 bytes, which SocketThread compares with
    // what the socket took. The QString's own length would not do: "é" is one character there but
    // two bytes.
    const std::string json = message.toJson().dump();
    sendEncoded(connection, QString::fromStdString(json), qint64(json.size()), std::move(onFailure));
}

void WebSocketServer::sendEncoded(ServerConnection& connection, QString text, qint64 utf8Bytes,
                                  std::function<void()> onFailure) {
    // A message to a gone connection is dropped silently; onFailure does not run for it.
    if (connection.gone)
        return;
    // Counted when handed over, before it is known whether the socket took the text.
    m_charactersSent += text.size();
    connection.socket->sendText(std::move(text), utf8Bytes, this, std::move(onFailure));
}

void WebSocketServer::sendText(ServerConnection& connection, const QString& text) {
    if (!connection.socket)
        return;
    // The handler copies the id and not the connection, which may have been freed by the time a
    // failure is reported. The text is shared, not copied, so one broadcast text can go to many
    // connections cheaply.
    connection.socket->sendText(text, utf8Length(text), this, [id = connection.id] {
        AppLogger::debug(QStringLiteral("Error broadcasting changeEvent to %1").arg(id), logTag);
    });
}

// Merely asks the socket's thread to close. The connection remains in the list until the
// disconnected signal brings it to socketGone().
void WebSocketServer::close(ServerConnection& connection) {
    if (connection.socket)
        connection.socket->close();
}

void WebSocketServer::removeClient(ServerConnection& connection) {
    // Several paths may end the same connection; this test lets the first one emit the signals and
    // turns later calls into nothing.
    if (!connection.registered)
        return;
    if (m_queryService)
        m_queryService->handleClientDisconnect(connection.id);
    // Cleared before the signals, so that the list they carry and the count their receivers read
    // no longer include this client.
    connection.registered = false;
    connection.user.reset();
    connection.pingSentAt.reset();
    connection.latencyMs.reset();
    emitClients();
    emit clientDisconnected(connection.id);
}

void WebSocketServer::emitClients() {
    emit clientsChanged(currentClients());
}

void WebSocketServer::pingAll() {
    const QDateTime pingTime = now();
    // A device that left the last ping unanswered is frozen or gone, though its socket may look open: it is
    // dropped rather than listed with the latency it had.
    std::vector<ConnectionPtr> silent;
    for (const ConnectionPtr& connection : m_connections)
        if (connection->registered && connection->pingSentAt)
            silent.push_back(connection);
    // Works on a copy, because removeClient() emits signals whose receivers may change
    // m_connections, for example by stopping the server.
    for (const ConnectionPtr& connection : silent) {
        AppLogger::info(
            QStringLiteral("No pong from %1 since the last ping, disconnecting").arg(connection->id), logTag);
        removeClient(*connection);
        close(*connection);
    }
    for (const ConnectionPtr& connection : m_connections) {
        if (!connection->registered)
            continue;
        connection->pingSentAt = pingTime;
        // The failure handler runs later, from the event loop, so it does not disturb this loop
        // over the list. By then the connection may have been freed or closed, hence the weak
        // pointer and the gone test.
        send(*connection, SyncMessageV2::ping(), [this, weak = std::weak_ptr<ServerConnection>(connection)] {
            const ConnectionPtr failed = weak.lock();
            if (!failed || failed->gone)
                return;
            AppLogger::debug(QStringLiteral("Error sending ping to %1").arg(failed->id), logTag);
            removeClient(*failed);
            close(*failed);
        });
    }
}

void WebSocketServer::setUser(const ConnectionPtr& connection, std::optional<ActingUser> user) {
    const bool signedIn = user.has_value();
    const bool wasSignedIn = connection->user.has_value();
    connection->user = std::move(user);
    // Limit and sign-in wait change only when the connection goes from signed out to signed in or
    // back. Replacing one user by another touches neither.
    if (signedIn == wasSignedIn || !connection->socket)
        return;
    connection->socket->setIncomingLimit(signedIn ? m_options.maxFrameBytes
                                                  : m_options.maxFrameBytesBeforeSignIn);
    // Signing out starts the full wait again, so a connection may not stay open without a user for
    // longer than a new one.
    if (signedIn)
        connection->signInWait.stop();
    else
        connection->signInWait.start(timerDurations().syncServerSignInWait);
}

void WebSocketServer::reportStorageFull() {
    AppLogger::error(QStringLiteral("Database or disk is full: a client's command was not saved"), logTag);
    const std::chrono::steady_clock::time_point at = steadyNow();
    // Each failure is logged but the signal is held back for a minute. Failures at 0, 30 and 70
    // seconds emit at 0 and 70: the one at 30 does not move the stored time, so a steady run of
    // failures cannot silence the signal for good.
    if (m_storageFullReported && at - *m_storageFullReported < std::chrono::minutes(1))
        return;
    m_storageFullReported = at;
    emit storageFull();
}

void WebSocketServer::cleanupInactive() {
    // Six whole minutes or more since the connection was last heard from.
    constexpr std::chrono::minutes idleLimit{6};
    const std::chrono::steady_clock::time_point pass = steadyNow();
    std::vector<ConnectionPtr> idle;
    // A connection quiet for 5:59 stays and one at 6:00 goes, at the first pass that finds it so.
    // Unregistered sockets are left to their sign-in wait.
    for (const ConnectionPtr& connection : m_connections)
        if (connection->registered && pass - connection->lastHeard >= idleLimit)
            idle.push_back(connection);
    // Collected first for the same reason as in pingAll(): the signals of removeClient() may
    // change the list.
    for (const ConnectionPtr& connection : idle) {
        removeClient(*connection);
        close(*connection);
    }
}

} // namespace brixo
