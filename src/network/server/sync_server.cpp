/*
 * Runs a WebSocketServer and its network announcement as one unit and publishes a snapshot of the
 * server's figures. start() builds both as locals and keeps them once both have started; stop()
 * stops them, drops them and publishes. Calls about clients and broadcasts are passed on to the
 * server and come to nothing while there is none. The server's connect and disconnect signals lead
 * to updateState(), which reads the counters into m_state and emits stateChanged.
 */
#include "network/server/sync_server.h"

#include "core/logging/app_logger.h"
#include "network/discovery/server_announcement_service.h"
#include "network/server/web_socket_server.h"

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

} // namespace

quint16 syncServerPortFromEnvironment() {
    bool ok = false;
    const uint port = qEnvironmentVariable("BRIXO_SYNC_PORT").toUInt(&ok);
    // Port 0 passes as a number and means any free port; 70000, or a text that is no number, gives
    // 8080.
    return ok && port <= 65535 ? quint16(port) : quint16(8080);
}

SyncServer::SyncServer(AppDatabase& database, SyncSettingsControl& settings, SyncServerOptions options,
                       QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_settings(settings)
    , m_options(std::move(options)) {}

// Defined here, where the forward-declared types held by the unique_ptr members are complete.
SyncServer::~SyncServer() = default;

int SyncServer::port() const {
    return m_server && m_server->isRunning() ? m_server->port() : m_options.port;
}

QCoro::Task<> SyncServer::start() {
    const std::optional<QString> name = m_settings.localServerName();
    WebSocketServerOptions serverOptions;
    serverOptions.port = m_options.port;
    serverOptions.address = m_options.address;
    serverOptions.name = name;
    auto server = std::make_unique<WebSocketServer>(m_database, std::move(serverOptions));
    connect(server.get(), &WebSocketServer::clientConnected, this, &SyncServer::updateState);
    connect(server.get(), &WebSocketServer::clientDisconnected, this, &SyncServer::updateState);
    connect(server.get(), &WebSocketServer::storageFull, this, &SyncServer::storageFull);
    server->start();
    auto announcer =
        std::make_unique<ServerAnnouncementService>(m_options.network.value_or(discoveryNetwork()));
    try {
        // The port is asked of the server, since a configured 0 has been replaced by the one the
        // system chose.
        announcer->start(name, server->port());
    } catch (...) {
        // Nothing may listen while the state shows the server stopped.
        server->stop();
        throw;
    }
    m_server = std::move(server);
    m_announcer = std::move(announcer);
    emit clientsStreamChanged();
    updateState();
    co_return;
}

QCoro::Task<> SyncServer::stop() {
    if (m_server)
        m_server->stop();
    if (m_announcer)
        m_announcer->stop();
    // Dropped before the state is read: without a server readState() gives the defaults, which are
    // the stopped state.
    dropServices();
    updateState();
    co_return;
}

QCoro::Task<> SyncServer::restart() {
    co_await stop();
    co_await start();
}

void SyncServer::dropServices() {
    // Noted before the release below empties m_server, so that the signal goes out only when there
    // was a stream to lose.
    const bool hadServer = m_server != nullptr;
    // A device's removal may be what runs this: the server goes once its signal has returned.
    if (m_server)
        m_server.release()->deleteLater();
    m_announcer.reset();
    if (hadServer)
        emit clientsStreamChanged();
}

QList<ClientInfo> SyncServer::currentClients() const {
    return m_server ? m_server->currentClients() : QList<ClientInfo>();
}

void SyncServer::disconnectClient(const QString& connectionId) {
    if (m_server)
        m_server->disconnectClient(connectionId);
}

void SyncServer::broadcastCommittedChanges(const std::vector<CommittedChange>& changes) {
    if (m_server)
        m_server->broadcastCommittedChanges(changes);
}

void SyncServer::broadcastChange(const QString& commandType, const Json& data, const QString& entityId,
                                 const QString& entityType, qint64 seq) {
    if (m_server)
        m_server->broadcastChange(commandType, data, entityId, entityType, seq);
}

SyncServerState SyncServer::readState() const {
    SyncServerState state;
    if (m_server) {
        state.isRunning = m_server->isRunning();
        state.clientCount = m_server->clientCount();
        state.startTime = m_server->startTime();
        state.totalOperations = m_server->totalOperations();
        state.bytesSent = m_server->charactersSent();
        state.bytesReceived = m_server->charactersReceived();
    }
    return state;
}

void SyncServer::refreshState() {
    SyncServerState state = readState();
    // Spares the screens a signal when a poll finds nothing new.
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

// Unlike refreshState() this emits without comparing, which also refreshes port, a property
// notified by the same signal.
void SyncServer::updateState() {
    const SyncServerState state = readState();
    m_state = state;
    AppLogger::debug(QStringLiteral("Sync server state: running %1, %2 clients")
                         .arg(state.isRunning)
                         .arg(state.clientCount),
                     logTag);
    emit stateChanged();
}

} // namespace brixo
