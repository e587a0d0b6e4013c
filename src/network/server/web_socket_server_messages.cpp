/*
 * Handles the frames clients send over the sync connection. A hello is dealt with on arrival and
 * registers the connection; every later frame is queued, and one coroutine per connection works
 * the queue off in order, so a slow sign-in or command holds back the frames behind it but not
 * other connections. Before sign-in only a few message types get through. The handlers suspend on
 * the database and the services, so after each wait they look at a weak reference to the server's
 * alive flag before they touch the server again.
 */
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/app_database/app_database.h"
#include "data/database/heap_tuning.h"
#include "data/records/json_reader.h"
#include "network/commands/mutation_service.h"
#include "network/server/query_service.h"
#include "network/server/server_connection.h"
#include "network/server/web_socket_server.h"

#include <QTimer>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");
const QString serverFull = QStringLiteral("Server full: max 20 clients reached");

// The types a connection may send before it signed in.
bool openBeforeSignIn(SyncMessageV2Type type) {
    return type == SyncMessageV2Type::authRequest || type == SyncMessageV2Type::ping ||
           type == SyncMessageV2Type::pong || type == SyncMessageV2Type::disconnect;
}

// A non-empty text of the payload, none when it is missing, empty or of another kind.
std::optional<QString> payloadText(const std::optional<Json>& payload, const char* key) {
    // The key is looked up only once it is known to be present, because reading an absent key from
    // a const JSON object is not allowed.
    if (!payload || !payload->contains(key) || !(*payload)[key].is_string())
        return std::nullopt;
    QString text = QString::fromStdString((*payload)[key].get<std::string>());
    return text.isEmpty() ? std::nullopt : std::optional(std::move(text));
}

Json signedInUserJson(const User& user, const std::vector<Permission>& modules,
                      const std::vector<Area>& areas) {
    Json moduleNames = Json::array();
    for (const Permission& permission : modules)
        moduleNames.push_back(toName(permission.module).toStdString());
    Json areaIds = Json::array();
    for (const Area& area : areas)
        areaIds.push_back(area.id.toStdString());
    return {{"id", user.id.toStdString()},
            {"name", user.name.toStdString()},
            {"role", toName(user.role).toStdString()},
            {"modules", std::move(moduleNames)},
            {"areaIds", std::move(areaIds)}};
}

SyncMessageV2 signInRefusal(const QString& message) {
    return SyncMessageV2::authResponse(false, std::nullopt, message);
}

} // namespace

void WebSocketServer::receiveText(const ConnectionPtr& connection, const QString& text) {
    if (connection->gone)
        return;
    m_charactersReceived += text.size();
    std::optional<SyncMessageV2> message;
    try {
        message = SyncMessageV2::fromJson(readJson(text.toStdString()));
    } catch (const std::exception& error) {
        // The frame's text is the client's own and may hold a password: it is answered, never logged.
        send(*connection, SyncMessageV2::error(QString::fromUtf8(error.what())));
        // Put off to the event loop, so that the caller can let go of the frame's text before the
        // freed heap is given back.
        if (text.size() >= largeFrameCharacters)
            QTimer::singleShot(0, this, &releaseFreedHeap);
        return;
    }
    // Handled here and not queued, so the connection is registered before any later frame is
    // judged by the hello check below.
    if (message->type() == SyncMessageV2Type::hello) {
        receiveHello(*connection, *message);
        return;
    }
    if (!connection->helloReceived) {
        send(*connection, SyncMessageV2::error(QStringLiteral("Hello required")));
        return;
    }
    connection->lastActivity = now();
    if (connection->user)
        connection->lastHeard = steadyNow();
    // The length goes along because the text itself is gone by the time the drain decides whether
    // this was a large frame.
    connection->queue.push_back({std::move(*message), text.size()});
    // If a drain is already running, the new one returns at once and the running loop picks this
    // message up.
    spawn(drain(connection));
}

void WebSocketServer::receiveHello(ServerConnection& connection, const SyncMessageV2& hello) {
    // A repeated hello is ignored without an answer, so a connection registers only once and keeps
    // its place in the order.
    if (connection.helloReceived)
        return;
    // Counts signed-in connections, not registered ones: with 20 signed in a new hello is refused,
    // with 19 signed in and any number waiting it is accepted.
    if (signedInCount() >= maxClients) {
        send(connection, SyncMessageV2::error(serverFull));
        close(connection);
        return;
    }
    connection.helloReceived = true;
    connection.registered = true;
    connection.registration = ++m_registrations;
    connection.connectedAt = connection.lastActivity = now();
    connection.lastHeard = steadyNow();
    const std::optional<QString> deviceId = payloadText(hello.payload(), "deviceId");
    const std::optional<QString> clientName = payloadText(hello.payload(), "clientName");
    connection.deviceId = deviceId;
    // The name the client gives wins, then the one remembered for its device, then an empty one. A
    // device that once gave its name is thus still shown by it when a later hello leaves the name
    // out.
    connection.displayName = clientName.value_or(deviceId ? m_deviceNames.value(*deviceId) : QString());
    if (deviceId && clientName)
        m_deviceNames.insert(*deviceId, *clientName);
    emitClients();
    emit clientConnected(connection.id);
    send(connection, SyncMessageV2::helloAck(connection.id));
    AppLogger::debug(QStringLiteral("Server sent helloAck to %1").arg(connection.id), logTag);
}

// Works off the connection's queue, one message at a time. The processing flag is set before the
// first suspension, so a second drain started meanwhile cannot overtake the message in hand; it is
// cleared only when the queue is empty or the connection gone.
QCoro::Task<> WebSocketServer::drain(ConnectionPtr connection) {
    if (connection->processing)
        co_return;
    connection->processing = true;
    const std::weak_ptr<bool> alive = m_alive;
    while (!connection->queue.empty() && !connection->gone) {
        // Taken out of the queue into a local, since the handler gets only a reference to the
        // message and more frames may be queued while it is suspended.
        std::optional<ServerConnection::QueuedMessage> queued = std::move(connection->queue.front());
        connection->queue.pop_front();
        connection->lastActivity = now();
        if (connection->user)
            connection->lastHeard = steadyNow();
        // The error is kept until the server is known to be alive, because answering it uses the
        // server.
        std::exception_ptr failure;
        try {
            co_await handle(connection, queued->message);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired())
            co_return;
        // A failed message is answered and the queue goes on with the next one.
        if (failure)
            send(*connection, SyncMessageV2::error(failureText(failure)));
        const bool large = queued->characters >= largeFrameCharacters;
        // The message is destroyed before the heap is released; otherwise its memory would still
        // be in use and could not be given back.
        queued.reset();
        if (large)
            releaseFreedHeap();
    }
    connection->processing = false;
}

QCoro::Task<> WebSocketServer::handle(ConnectionPtr connection, const SyncMessageV2& message) {
    // Judged when the message's turn comes, not when it arrived: a command sent right behind the
    // sign-in request waits for its outcome and then runs or is refused accordingly.
    if (!connection->user && !openBeforeSignIn(message.type())) {
        send(*connection, SyncMessageV2::error(QStringLiteral("Authentication required")));
        co_return;
    }
    switch (message.type()) {
    case SyncMessageV2Type::authRequest:
        co_await signIn(connection, message);
        break;
    case SyncMessageV2Type::snapshotRequest:
        co_await sendSnapshot(connection);
        break;
    case SyncMessageV2Type::deltaRequest:
        co_await sendDelta(connection, message);
        break;
    case SyncMessageV2Type::command:
        co_await runCommand(connection, message);
        break;
    case SyncMessageV2Type::ping:
        send(*connection, SyncMessageV2::pong());
        break;
    case SyncMessageV2Type::pong:
        receivePong(*connection);
        break;
    case SyncMessageV2Type::watchQueryRequest:
        co_await answerWatch(connection, message);
        break;
    case SyncMessageV2Type::unwatchQueryRequest:
        endWatch(*connection, message);
        break;
    case SyncMessageV2Type::disconnect:
        // Closed here too: a socket left open after its connection went would be counted by nobody.
        removeClient(*connection);
        close(*connection);
        break;
    // Other types, such as those the server itself sends, are dropped without an answer.
    default:
        break;
    }
}

// Checks the credentials and binds the user to the connection. The steps are ordered around the
// waits: a turn from the throttle, a first look at the free slots, the password check with the
// user's modules and areas, a second look at the slots, and only then the user is set. Each
// refusal is sent as a failed sign-in response, and a full server closes the connection as well.
QCoro::Task<> WebSocketServer::signIn(ConnectionPtr connection, SyncMessageV2 request) {
    // Whatever the outcome, the connection no longer acts as an earlier user.
    setUser(connection, std::nullopt);
    const std::optional<Json>& payload = request.payload();
    if (!payload) {
        send(*connection, signInRefusal(QStringLiteral("Missing credentials")));
        co_return;
    }
    const std::optional<QString> username = payloadText(payload, "username");
    const std::optional<QString> password = payloadText(payload, "password");
    if (!username || !password) {
        send(*connection, signInRefusal(QStringLiteral("Missing username or password")));
        co_return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    const QString address = connection->address;
    // Waits its turn by client address and keeps the turn until this coroutine ends. Only a
    // checked password is reported to it as failed or succeeded; a full server or a database error
    // reports neither.
    const std::unique_ptr<SignInThrottle::Turn> turn = co_await m_throttle.awaitTurn(address);
    if (alive.expired() || connection->gone)
        co_return;
    // Refused before the password is checked, so that the answer tells nothing of it.
    if (signedInCount() >= maxClients) {
        send(*connection, signInRefusal(serverFull));
        close(*connection);
        co_return;
    }
    std::optional<User> user;
    std::vector<Permission> modules;
    std::vector<Area> areas;
    try {
        user = co_await m_database.usersDao().login(m_database.database(), *username, *password);
        if (alive.expired())
            co_return;
        // Both lists are read in one database run, and only for a user whose login was accepted.
        if (user)
            std::tie(modules, areas) = co_await m_database.database().run([&](Connection& c) {
                return std::pair(m_database.usersDao().getModulesForUser(c, user->id),
                                 m_database.usersDao().getAreasForUser(c, user->id));
            });
    } catch (...) {
        if (!alive.expired())
            send(*connection,
                 signInRefusal(QStringLiteral("Auth error: ") + failureText(std::current_exception())));
        co_return;
    }
    if (alive.expired())
        co_return;
    if (!user) {
        turn->failed();
        send(*connection, signInRefusal(QStringLiteral("Invalid credentials")));
        co_return;
    }
    // Reported before the check for a gone connection, since the password was right even if the
    // client did not wait for the answer.
    turn->succeeded();
    if (connection->gone)
        co_return;
    // Another sign-in may have taken the last slot while the password was checked.
    if (signedInCount() >= maxClients) {
        send(*connection, signInRefusal(serverFull));
        close(*connection);
        co_return;
    }
    // From here on the connection counts against the limit, receives change events and may send
    // commands. Nothing suspends between the slot check above and this line, so two sign-ins
    // cannot both take the last slot.
    setUser(connection, ActingUser{user->id, user->name, user->role});
    connection->lastHeard = steadyNow();
    if (!user->name.isEmpty()) {
        connection->displayName = user->name;
        // Replaces the name remembered for the device, so its next hello without a client name
        // shows this user's name.
        if (connection->deviceId)
            m_deviceNames.insert(*connection->deviceId, user->name);
        emitClients();
    }
    send(*connection, SyncMessageV2::authResponse(true, QStringLiteral("token_") + connection->id,
                                                  std::nullopt, signedInUserJson(*user, modules, areas)));
    AppLogger::info(QStringLiteral("Server authenticated %1 %2").arg(connection->id, user->name), logTag);
}

QCoro::Task<> WebSocketServer::runCommand(ConnectionPtr connection, SyncMessageV2 message) {
    if (!message.command())
        co_return;
    // Counted before it runs, so commands that fail are included.
    ++m_totalOperations;
    const std::weak_ptr<bool> alive = m_alive;
    // Held here: the service must outlive a command that is still running when the server goes.
    const std::shared_ptr<MutationService> service = m_mutations;
    const FixedActingUser actingUser(connection->user);
    // Refers into the message, which this coroutine holds by value, so the command stays valid
    // while the service is working on it.
    const Command& command = *message.command();
    const CommandResult result = co_await service->execute(command, actingUser, connection->id);
    if (alive.expired())
        co_return;
    send(*connection, SyncMessageV2::commandResult(result));
    AppLogger::debug(QStringLiteral("Server processed command %1 %2 from %3, seq %4")
                         .arg(toName(command.type()), command.entityType(), connection->id,
                              result.seq() ? QString::number(*result.seq()) : QStringLiteral("null")),
                     logTag);
}

QCoro::Task<> WebSocketServer::answerWatch(ConnectionPtr connection, SyncMessageV2 message) {
    const std::optional<Json>& payload = message.payload();
    if (!payload)
        co_return;
    const std::optional<QString> queryId = payloadText(payload, "queryId");
    const std::optional<QString> queryType = payloadText(payload, "queryType");
    if (!queryId || !queryType) {
        send(*connection, SyncMessageV2::error(QStringLiteral("Missing queryId or queryType")));
        co_return;
    }
    if (!m_queryService)
        co_return;
    // Parameters that are missing or not an object become an empty object, so the query service is
    // always handed an object.
    const Json params = payload->contains("params") && (*payload)["params"].is_object() ? (*payload)["params"]
                                                                                        : Json::object();
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr failure;
    try {
        co_await m_queryService->handleWatchRequest(connection->id, params, *queryId, *queryType);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || alive.expired())
        co_return;
    // Through the registered connection: lost when the connection went meanwhile.
    if (const ConnectionPtr current = registered(connection->id))
        send(*current, SyncMessageV2::error(QStringLiteral("Query error: ") + failureText(failure), queryId));
}

// An unwatch without a query id, or while there are no live queries, does nothing and is not
// answered.
void WebSocketServer::endWatch(ServerConnection& connection, const SyncMessageV2& message) {
    if (const std::optional<QString> queryId = payloadText(message.payload(), "queryId");
        queryId && m_queryService)
        m_queryService->handleUnwatchRequest(connection.id, *queryId);
}

// Looks the connection up by its id at sending time, so a frame for a client that has left is
// dropped. The failure callback likewise keeps only the id and does not hold the connection.
void WebSocketServer::sendQueryFrame(const QString& connectionId, const QString& text) {
    const ConnectionPtr connection = registered(connectionId);
    if (!connection || connection->gone)
        return;
    sendEncoded(*connection, text, utf8Length(text), [connectionId] {
        AppLogger::debug(QStringLiteral("Error sending query update to %1").arg(connectionId), logTag);
    });
}

// Completes the ping whose sending time is stored: sent at 12:00:00.000 and handled at
// 12:00:00.045 gives 45 ms. The time is cleared afterwards, so a second or unasked pong changes
// nothing. As pongs go through the queue, the figure includes the wait behind earlier messages.
void WebSocketServer::receivePong(ServerConnection& connection) {
    if (!connection.pingSentAt)
        return;
    connection.latencyMs = connection.pingSentAt->msecsTo(now());
    connection.pingSentAt.reset();
    emitClients();
}

} // namespace brixo
