/*
 * Runs one client session at a time against a server: opening the connection, signing in, fetching
 * a snapshot, resynchronising after a lost link and closing. Its methods are coroutines on shared
 * members, so each session has a number and each established link another; code resumed after a
 * wait compares the ones it remembered and gives up if they moved on. Waits for server data go
 * through a one-time outcome that a lost link or a released session can fail early. Local status
 * is published separately from the socket's state, so a reconnected link shows as connected only
 * once its resynchronisation allows it.
 */
#include "network/client/sync_client_notifier.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/notifications/error_kinds.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "network/client/sync_client.h"
#include "network/client/sync_client_waits.h"
#include "network/commands/client_command_gateway.h"
#include "network/replica/client_database_operations.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

// Converts by way of JSON text. A payload that is not an object gives an empty map.
QVariantMap variantMapOf(const Json& payload) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(payload.dump())).object().toVariantMap();
}

} // namespace

// The first outcome wins; later calls change nothing. The error is stored before the signal goes
// out, so a waiter resumed by it already finds the result.
void OneShot::settle(std::exception_ptr error) {
    if (m_settled)
        return;
    m_settled = true;
    m_error = std::move(error);
    emit settled();
}

// Gives true when settled in time and false when the limit passes, and throws the stored error
// when settled with one. An outcome that came before the wait is returned at once, since its
// signal will not be emitted again.
QCoro::Task<bool> OneShot::wait(std::chrono::milliseconds limit) {
    if (!m_settled)
        co_await qCoro(this, &OneShot::settled, limit);
    if (!m_settled)
        co_return false;
    if (m_error)
        std::rethrow_exception(m_error);
    co_return true;
}

SyncClientNotifier::SyncClientNotifier(AppDatabase& database, SyncSettingsControl& settings,
                                       ServerDiscovery& discovery, ConnectivityMonitor& connectivity,
                                       QObject* parent)
    : SyncClientControl(parent)
    , m_database(database)
    , m_settings(settings)
    , m_discovery(discovery)
    , m_connectivity(connectivity) {
    m_gapTimer.setSingleShot(true);
    QObject::connect(&m_gapTimer, &QTimer::timeout, this, &SyncClientNotifier::gapTimedOut);
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        // Set before the queue runs, so that the run can tell that the pause is over. The session
        // number is read when the timer fires, not when it was started.
        m_retryDue = true;
        spawn(processMessageQueue(m_session));
    });
}

SyncClientNotifier::~SyncClientNotifier() {
    *m_alive = false;
    // Comes after the alive flag is cleared: ending the waits can resume coroutines, and they must
    // see that this object is going before they touch a member.
    releaseSession();
    if (m_client)
        m_client->dispose();
}

std::shared_ptr<CommandGateway> SyncClientNotifier::commandGateway() const {
    return m_gateway;
}

SyncClientStatus SyncClientNotifier::status() const {
    SyncClientStatus status;
    status.state = syncClientStateName(m_state);
    if (m_connectedServer) {
        status.serverName = m_connectedServer->name;
        status.serverUrl = m_connectedServer->url();
    }
    return status;
}

// Signals only a real change of server or state, so callers may publish the same status
// repeatedly.
void SyncClientNotifier::publish(std::optional<DiscoveredServer> server, SyncClientState state) {
    if (m_connectedServer == server && m_state == state)
        return;
    m_connectedServer = std::move(server);
    m_state = state;
    AppLogger::debug(QStringLiteral("Sync client state: %1, server: %2")
                         .arg(syncClientStateText(state),
                              m_connectedServer ? m_connectedServer->toString() : QStringLiteral("null")),
                     logTag);
    emit stateChanged();
}

// Does nothing while a client exists or is being prepared, even for another server; disconnect()
// has to come first. On failure the attempt is undone, discovery starts again and the error goes
// to the caller.
QCoro::Task<> SyncClientNotifier::connect(DiscoveredServer server) {
    if (m_client || m_connecting)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    m_discovery.stopDiscovery();
    releaseSession();
    // Read after releaseSession(), which raises the number, so it belongs to this attempt.
    const quint64 session = m_session;
    // The alive flag is tested first because m_session may not be read once this object is
    // destroyed. The flag itself lives on through the local shared pointer.
    const auto superseded = [&] { return !*alive || session != m_session; };
    // Set until the client exists: a second connect meanwhile returns at once.
    m_connecting = true;
    m_replica = std::make_shared<ClientDatabaseOperations>(m_database);
    std::exception_ptr failure;
    QString deviceId = m_settings.deviceId().value_or(QString());
    if (deviceId.isEmpty()) {
        try {
            deviceId = co_await m_settings.getOrCreateDeviceId();
        } catch (...) {
            // Kept rather than thrown, so a failure here takes the same clean-up path as a failed
            // connection, only without a client to close.
            failure = std::current_exception();
        }
        if (superseded())
            co_return;
    }
    m_connecting = false;
    if (!failure) {
        m_client =
            std::make_unique<SyncClient>(QStringLiteral("client_%1").arg(QDateTime::currentMSecsSinceEpoch()),
                                         m_settings.clientName(), deviceId, server.url());
        SyncClient* client = m_client.get();
        // Both feeds are attached before connect() starts, so no state change or frame of the
        // handshake is missed.
        m_stateFeed =
            QObject::connect(client, &SyncClient::stateChanged, this, &SyncClientNotifier::followClientState);
        m_messageFeed =
            QObject::connect(client, &SyncClient::messageReceived, this, &SyncClientNotifier::enqueue);
        // Makes followClientState() swallow the first connected state. It is published further
        // down, once the gateway exists.
        m_initialConnect = true;
        AppLogger::debug(QStringLiteral("Provider: calling SyncClient.connect()"), logTag);
        try {
            co_await client->connect();
        } catch (...) {
            failure = std::current_exception();
        }
        if (superseded())
            co_return;
    }
    if (failure) {
        AppLogger::error(QStringLiteral("Provider: SyncClient.connect() failed: ") + errorText(failure),
                         logTag);
        // Taken out of the member before the wait below, so a new connect() can start while this
        // client is still closing.
        std::unique_ptr<SyncClient> dropped = std::move(m_client);
        releaseSession();
        const quint64 released = m_session;
        if (dropped)
            co_await dropped->disconnect();
        // If another session began during the close, the status and discovery belong to it and are
        // left alone. The error is still thrown to this caller.
        if (*alive && released == m_session) {
            publish(std::nullopt, SyncClientState::error);
            m_discovery.startDiscovery();
        }
        std::rethrow_exception(failure);
    }
    // The gateway refers to the client, so it is replaced with each session. It is announced
    // before the connected state, so whoever reacts to that state can already send commands.
    m_gateway = std::make_shared<ClientCommandGateway>(*m_client);
    emit commandGatewayChanged();
    emit clientChanged();
    publish(std::move(server), SyncClientState::connected);
    startConnectivityWatcher();
}

QCoro::Task<> SyncClientNotifier::connectTo(QString serverUrl) {
    const QUrl url(serverUrl);
    DiscoveredServer server;
    server.address = url.host();
    // A URL with host "tienda" and no port gives port 8080 and the name "Servidor (tienda:8080)".
    server.port = url.port(8080);
    server.name = QStringLiteral("Servidor (%1:%2)").arg(server.address).arg(server.port);
    co_await connect(std::move(server));
}

// Returns the session's members to their starting values. Raising the number first makes
// coroutines still in flight count as superseded. The client, the credentials and the published
// status are left to the caller.
void SyncClientNotifier::releaseSession() {
    ++m_session;
    QObject::disconnect(m_stateFeed);
    QObject::disconnect(m_messageFeed);
    stopConnectivityWatcher();
    m_queue.clear();
    m_processing = false;
    m_pending.reset();
    m_pendingRetries = 0;
    m_retryTimer.stop();
    m_retryDue = false;
    m_held.clear();
    m_heldUnnumbered.clear();
    m_lastAppliedSeq = 0;
    m_gapTimer.stop();
    m_gapDeltaAsked = false;
    m_initialConnect = false;
    m_connecting = false;
    // The waits end now rather than at their limits.
    const auto gone = [] {
        return std::make_exception_ptr(StateError(currentL10n().sNoHayConexionConElServidor()));
    };
    // The member is emptied before the wait is failed, so a coroutine resumed by it cannot find
    // the old one still in place.
    if (const std::shared_ptr<OneShot> catchUp = std::exchange(m_catchUp, nullptr))
        catchUp->fail(gone());
    if (const std::shared_ptr<SnapshotCollection> snapshot = std::exchange(m_snapshot, nullptr))
        snapshot->done->fail(gone());
    // Moving leaves m_gateway null before the signal, so listeners asking for the gateway get
    // none. Nothing is signalled when there was no gateway.
    if (const std::shared_ptr<ClientCommandGateway> gateway = std::move(m_gateway)) {
        gateway->dispose();
        emit commandGatewayChanged();
    }
    m_replica.reset();
}

QCoro::Task<> SyncClientNotifier::disconnect() {
    const std::shared_ptr<bool> alive = m_alive;
    std::unique_ptr<SyncClient> client = std::move(m_client);
    releaseSession();
    const quint64 session = m_session;
    // Without credentials a later reconnection does not sign in by itself. Only this deliberate
    // disconnect forgets them; a lost link keeps them.
    m_credentials.reset();
    if (client)
        emit clientChanged();
    if (client)
        co_await client->disconnect();
    // A connect() made during the goodbye has raised the number, and its status must not be
    // overwritten with disconnected.
    if (!*alive || session != m_session)
        co_return;
    publish(std::nullopt, SyncClientState::disconnected);
    m_discovery.startDiscovery();
}

bool SyncClientNotifier::disconnectedByServer() const {
    return m_client && m_client->disconnectedByServer();
}

void SyncClientNotifier::forceReconnect() {
    spawn(reconnectNow());
}

QCoro::Task<> SyncClientNotifier::reconnectNow() {
    if (!m_client || m_client->state() == SyncClientState::connected)
        co_return;
    AppLogger::debug(QStringLiteral("Provider: forceReconnect requested"), logTag);
    co_await m_client->forceReconnect();
}

QCoro::Task<std::optional<QVariantMap>> SyncClientNotifier::remoteLogin(QString name, QString password) {
    if (!m_client)
        throw StateError(QStringLiteral("Sync client is not connected"));
    const std::shared_ptr<bool> alive = m_alive;
    const Json payload = co_await m_client->authRequest(password, name);
    if (!*alive)
        co_return std::nullopt;
    // Reached only when the server accepted the sign-in, since authRequest() throws otherwise.
    // handleAutoReconnected() repeats the sign-in with them.
    m_credentials = std::pair{name, password};
    const Json user = payload.value("user", Json());
    const Json userName = user.is_object() ? user.value("name", Json()) : Json();
    // The user's name becomes this client's name only when none is stored; an existing name is
    // kept.
    if (userName.is_string() && !userName.get<std::string>().empty()) {
        const std::optional<QString> stored = m_settings.clientName();
        if (!stored || stored->isEmpty())
            co_await m_settings.setClientName(QString::fromStdString(userName.get<std::string>()));
    }
    co_return variantMapOf(payload);
}

// Asks for a snapshot and completes when it is settled. Throws when not connected, when the
// request or the snapshot fails, or when the limit passes.
QCoro::Task<> SyncClientNotifier::syncInitialData() {
    if (!m_client || m_client->state() != SyncClientState::connected)
        throw StateError(currentL10n().sNoHayConexionConElServidor());
    const std::shared_ptr<bool> alive = m_alive;
    // A second request while one is awaited waits for the same snapshot.
    std::shared_ptr<SnapshotCollection> snapshot = m_snapshot;
    if (!snapshot) {
        snapshot = std::make_shared<SnapshotCollection>();
        m_snapshot = snapshot;
        AppLogger::debug(QStringLiteral("Provider: requesting initial snapshot"), logTag);
        try {
            m_client->requestSnapshot();
        } catch (...) {
            // Settles the outcome instead of throwing, so the wait below ends at once with this
            // error and the clean-up after it still runs.
            snapshot->done->fail(std::current_exception());
        }
    }
    AppLogger::debug(QStringLiteral("Provider: waiting for snapshot (timeout 30s)"), logTag);
    const std::shared_ptr<OneShot> done = snapshot->done;
    std::exception_ptr failure;
    bool settled = false;
    try {
        settled = co_await done->wait(timerDurations().syncClientSnapshotWait);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // Several callers may share one snapshot, and a newer one may have taken its place by the time
    // this one resumes; only the caller's own is cleared.
    if (m_snapshot == snapshot)
        m_snapshot.reset();
    if (!settled && !failure)
        failure = std::make_exception_ptr(
            TimeoutError(currentL10n().sTimeoutEsperandoSnapshotDelServidor().toStdString()));
    if (failure) {
        // Events held for the snapshot wait for a delta now.
        if (heldEventCount() > 0 && !m_gapTimer.isActive())
            m_gapTimer.start(timerDurations().syncClientEventGap);
        std::rethrow_exception(failure);
    }
    AppLogger::debug(QStringLiteral("Provider: initial snapshot applied"), logTag);
}

void SyncClientNotifier::requestSnapshotResync() {
    if (!m_client || m_client->state() != SyncClientState::connected)
        return;
    spawn(resyncBySnapshot());
}

// Started without anyone awaiting it, so a failure ends here in the log.
QCoro::Task<> SyncClientNotifier::resyncBySnapshot() {
    try {
        co_await syncInitialData();
    } catch (...) {
        AppLogger::error(QStringLiteral("Snapshot resync failed: ") + errorText(std::current_exception()),
                         logTag);
    }
}

void SyncClientNotifier::followClientState(SyncClientState state) {
    if (state == SyncClientState::connected) {
        // Numbers the links within a session, so a resynchronisation begun on an earlier link can
        // tell that it is outdated.
        ++m_link;
        if (m_initialConnect) {
            m_initialConnect = false;
            return;
        }
        // After a loss the published state is no longer connected, so a new link goes through the
        // resynchronisation, which publishes the state itself. Publishing here would show
        // connected before the missed changes were requested.
        if (m_snapshot || m_state != SyncClientState::connected) {
            spawn(handleAutoReconnected(m_link));
            return;
        }
    } else {
        // A lost link ends its catch-up: the next connection asks again from the cursor.
        m_gapDeltaAsked = false;
        if (const std::shared_ptr<OneShot> catchUp = std::exchange(m_catchUp, nullptr))
            catchUp->fail(std::make_exception_ptr(StateError(QStringLiteral("Not connected to server"))));
    }
    publish(m_connectedServer, state);
}

// Signs in again on the new link, then brings the replica up to date by delta, or by snapshot when
// one is awaited or the delta is late. Ends in connected, in error, or silently when a newer link
// or session has taken over.
QCoro::Task<> SyncClientNotifier::handleAutoReconnected(quint64 link) {
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    const auto superseded = [&] { return !*alive || session != m_session || link != m_link; };
    AppLogger::debug(QStringLiteral("Provider: socket reconnected, resyncing session"), logTag);
    publish(m_connectedServer, SyncClientState::reconnecting);
    if (!m_credentials) {
        publish(m_connectedServer, SyncClientState::connected);
        AppLogger::debug(QStringLiteral("Provider: reconnected without stored credentials, skipping resync"),
                         logTag);
        co_return;
    }
    // The client is released together with its session, so after a wait this pointer may be used
    // only once superseded() has said no.
    SyncClient* client = m_client.get();
    // Copies, because disconnect() may clear the stored credentials during the waits.
    const auto [name, password] = *m_credentials;
    std::exception_ptr failure;
    try {
        co_await client->authRequest(password, name);
        if (superseded())
            co_return;
        if (const std::shared_ptr<SnapshotCollection> snapshot = m_snapshot) {
            // The snapshot awaited on the lost link is asked for again on this one; its wait goes on.
            snapshot->tables = Json::object();
            snapshot->received.clear();
            snapshot->expected.reset();
            // This coroutine does not wait for the snapshot. The callers of syncInitialData()
            // still do, under the limits that began with their first request.
            client->requestSnapshot();
        } else {
            const auto catchUp = std::make_shared<OneShot>();
            m_catchUp = catchUp;
            // The cursor survives a lost link: with 41 as the last applied number, the server is
            // asked for what came after 41.
            client->requestDelta(m_lastAppliedSeq);
            // True means the delta ended and false that the limit passed. A link lost meanwhile
            // fails the wait, which leads to the catch below.
            const bool ended = co_await catchUp->wait(timerDurations().syncClientCatchUpWait);
            if (superseded())
                co_return;
            if (m_catchUp == catchUp)
                m_catchUp.reset();
            if (!ended) {
                // A replica that misses changes is not published as connected: a snapshot replaces it.
                AppLogger::warning(QStringLiteral("Delta after reconnect timed out, continuing"), logTag);
                co_await syncInitialData();
                if (superseded())
                    co_return;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (superseded())
        co_return;
    if (failure) {
        if (client->state() != SyncClientState::connected) {
            // Lost again meanwhile: the next connection resynchronises.
            AppLogger::warning(QStringLiteral("Provider: resync after reconnect interrupted: ") +
                                   errorText(failure),
                               logTag);
            co_return;
        }
        AppLogger::error(QStringLiteral("Provider: resync after reconnect failed: ") + errorText(failure),
                         logTag);
        // The link works but the session could not be restored, so it is closed and shown as an
        // error rather than left open with an outdated replica.
        co_await client->disconnect();
        if (!*alive || session != m_session)
            co_return;
        publish(m_connectedServer, SyncClientState::error);
        co_return;
    }
    publish(m_connectedServer, SyncClientState::connected);
    AppLogger::debug(QStringLiteral("Provider: resync after reconnect completed"), logTag);
    emit resynchronized();
}

void SyncClientNotifier::startConnectivityWatcher() {
    stopConnectivityWatcher();
    // Forgotten so that the first report of a new watch is acted on even if it equals the last one
    // of the previous watch.
    m_lastConnectivity.reset();
    m_connectivityFeed = QObject::connect(&m_connectivity, &ConnectivityMonitor::connectivityChanged, this,
                                          &SyncClientNotifier::connectivityReported);
    try {
        // Subscribed after the feed is attached, so a report made during the call is not lost. A
        // failure is only logged, as the session can run without the watcher.
        m_connectivity.subscribe();
    } catch (const std::exception& error) {
        AppLogger::warning(
            QStringLiteral("Error en connectivity watcher: ") + QString::fromUtf8(error.what()), logTag);
    }
}

void SyncClientNotifier::stopConnectivityWatcher() {
    // The connection handle doubles as the sign that a watch is on. Disconnecting makes it false,
    // so a second call does not unsubscribe again.
    if (!m_connectivityFeed)
        return;
    QObject::disconnect(m_connectivityFeed);
    m_connectivity.unsubscribe();
}

// Reconnects at once when a network appears, instead of waiting out the client's pause. A report
// equal to the previous one is ignored.
void SyncClientNotifier::connectivityReported(const QList<ConnectivityMonitor::Kind>& kinds) {
    if (m_lastConnectivity == kinds)
        return;
    m_lastConnectivity = kinds;
    // One kind besides "other" is enough. An empty list, or one holding only "other", counts as no
    // network.
    const bool linked = std::any_of(kinds.cbegin(), kinds.cend(), [](ConnectivityMonitor::Kind kind) {
        return kind != ConnectivityMonitor::Kind::other;
    });
    if (!linked || !m_client || m_client->state() == SyncClientState::connected)
        return;
    AppLogger::info(QStringLiteral("Connectivity restored, forcing reconnect (state: %1)")
                        .arg(syncClientStateText(m_client->state())),
                    logTag);
    forceReconnect();
}

} // namespace brixo
