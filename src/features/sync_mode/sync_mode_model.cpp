/*
 * Gathers what the sync status screen shows and passes its commands to the server. The server's
 * state is not stored here: each getter asks for it again, and stateChanged or ticked tells QML
 * when to do so. Setting a server connects its signals to followState and followClients, which run
 * the timer and fill the device list. Address, version and file size are cached texts, filled by
 * load(), with the size also renewed by tick(). Server and settings are held by QPointer, so
 * either may be absent or destroyed before the model.
 */
#include "features/sync_mode/sync_mode_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/app_build.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "core/session/session_services.h"
#include "features/sync_mode/sync_status_format.h"
#include "network/server/web_socket_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStandardPaths>

namespace brixo {

namespace {

// IPv4 and IPv6 alike, in the order Qt lists the interfaces; load() shows just the first, so this
// order decides what the user sees.
QStringList localAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (!entry.ip().isLoopback())
                addresses.append(entry.ip().toString());
    return addresses;
}

// The data file with its write-ahead log, whose pages are the file's until a checkpoint moves them in;
// nothing when the file cannot be read.
std::optional<qint64> databaseSize(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    const QFileInfo log(path + QStringLiteral("-wal"));
    // A file of 4096 bytes with a log of 8192 counts as 12288; a missing log adds nothing.
    return file.size() + (log.isFile() ? log.size() : 0);
}

} // namespace

// The default path depends on the application's organization and name, which must be set before a
// model is built. The three texts say "loading" until load() replaces them.
SyncModeModel::SyncModeModel(QObject* parent)
    : QObject(parent)
    , m_databaseFile(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                         .filePath(QStringLiteral("my_database.sqlite")))
    , m_ip(currentL10n().sCargando())
    , m_version(currentL10n().sCargando())
    , m_databaseSize(currentL10n().sCargando()) {
    // Only connected here; followState() starts the timer once a running server has a start time.
    connect(&m_tick, &QTimer::timeout, this, &SyncModeModel::tick);
}

SyncModeModel::~SyncModeModel() = default;

void SyncModeModel::setSyncServer(SyncServer* server) {
    if (m_server == server)
        return;
    if (m_server)
        m_server->disconnect(this);
    m_server = server;
    if (m_server) {
        connect(m_server, &SyncServer::stateChanged, this, &SyncModeModel::followState);
        connect(m_server, &SyncServer::clientsStreamChanged, this, &SyncModeModel::followClients);
    }
    emit syncServerChanged();
    // The new server's signals tell later changes only, so its present state and clients are taken
    // over at once.
    followState();
    followClients();
}

void SyncModeModel::setSettings(SyncSettingsControl* settings) {
    if (m_settings == settings)
        return;
    if (m_settings)
        m_settings->disconnect(this);
    m_settings = settings;
    // Chained signal to signal: whatever setting changes, QML reads both name texts again.
    if (m_settings)
        connect(m_settings, &SyncSettingsControl::settingsChanged, this, &SyncModeModel::nameChanged);
    emit settingsChanged();
    emit nameChanged();
}

void SyncModeModel::setDatabaseFile(const QString& file) {
    if (m_databaseFile == file)
        return;
    // The size text stays that of the old file until the next load() or tick().
    m_databaseFile = file;
    emit databaseFileChanged();
}

SyncServerState SyncModeModel::state() const {
    return m_server ? m_server->state() : SyncServerState{};
}

bool SyncModeModel::running() const {
    return state().isRunning;
}

bool SyncModeModel::listsDevices() const {
    return running() && m_server->clientsStream() != nullptr;
}

QString SyncModeModel::localServerName() const {
    return m_settings ? m_settings->localServerName().value_or(QString()) : QString();
}

QString SyncModeModel::nameText() const {
    // The placeholder stands only for a name never set; a stored empty name shows as empty.
    const std::optional<QString> name = m_settings ? m_settings->localServerName() : std::nullopt;
    return name ? *name : currentL10n().sNoConfigurado();
}

QString SyncModeModel::portText() const {
    return QString::number(m_server ? m_server->port() : 8080);
}

QString SyncModeModel::clientsText() const {
    return QStringLiteral("%1 / %2").arg(state().clientCount).arg(WebSocketServer::maxClients);
}

QString SyncModeModel::operationsText() const {
    return formatNumber(state().totalOperations);
}

QString SyncModeModel::sentText() const {
    return formatBytes(state().bytesSent);
}

QString SyncModeModel::receivedText() const {
    return formatBytes(state().bytesReceived);
}

QString SyncModeModel::uptimeText() const {
    const SyncServerState current = state();
    if (!current.isRunning || !current.startTime)
        return QStringLiteral("—");
    // Worked out against the clock at each reading, so QML needs ticked() to see it move: 3725
    // seconds after the start it gives "1h 2m 5s".
    return formatDuration(current.startTime->secsTo(QDateTime::currentDateTime()));
}

void SyncModeModel::load() {
    const AppLocalizations& texts = currentL10n();
    const QStringList addresses = localAddresses();
    m_ip = addresses.isEmpty() ? texts.sDesconocida() : addresses.front();
    const std::optional<QString> version =
        formatVersion(QCoreApplication::applicationVersion(), appBuildNumber());
    if (!version)
        AppLogger::warning(
            QStringLiteral("Error getting package info: no application version or build number"));
    m_version = version.value_or(texts.sDesconocida());
    // The warning is given here and not in readDatabaseSize(), which tick() calls too; there an
    // unreadable file would be logged at every tick.
    if (!databaseSize(m_databaseFile))
        AppLogger::warning(QStringLiteral("Error getting DB size: %1 cannot be read").arg(m_databaseFile));
    m_databaseSize = readDatabaseSize();
    emit loadedChanged();
}

QString SyncModeModel::readDatabaseSize() const {
    const std::optional<qint64> size = databaseSize(m_databaseFile);
    return size ? formatBytes(*size) : QStringLiteral("N/A");
}

void SyncModeModel::followState() {
    const SyncServerState current = state();
    const std::optional<QDateTime> since =
        current.isRunning && current.startTime ? current.startTime : std::optional<QDateTime>();
    // The timer restarts only for another start time, or when it should run and does not. A change
    // with the same start time, such as new traffic counters, leaves it alone, since restarting
    // would put off the next tick each time. A running server without a start time does not tick.
    if (since != m_tickingSince || (since && !m_tick.isActive())) {
        m_tick.stop();
        m_tickingSince = since;
        if (since)
            m_tick.start(timerDurations().syncStatusTick);
    }
    emit stateChanged();
    emit ticked();
}

void SyncModeModel::followClients() {
    // Cut by its stored handle, since the server may already have another stream or none;
    // otherwise an old stream could still overwrite the list.
    QObject::disconnect(m_clientsConnection);
    WebSocketServer* stream = m_server ? m_server->clientsStream() : nullptr;
    if (stream)
        m_clientsConnection =
            connect(stream, &WebSocketServer::clientsChanged, this, [this](const QList<ClientInfo>& clients) {
                m_devices.setClients(clients, QDateTime::currentDateTime());
            });
    // The stream reports later changes only, so the current clients are read directly; without a
    // server the list is emptied.
    m_devices.setClients(m_server ? m_server->currentClients() : QList<ClientInfo>(),
                         QDateTime::currentDateTime());
    // listsDevices depends on the stream, so it has to be read again even when the state is the
    // same.
    emit stateChanged();
}

// The figures that move without a signal of their own: the traffic counters and the file's size.
void SyncModeModel::tick() {
    m_devices.refreshTimes(QDateTime::currentDateTime());
    if (m_server)
        m_server->refreshState();
    // The formatted texts are compared, not the bytes: a file of 5 MB that grows by 4096 bytes
    // still reads "5.0 MB" and emits nothing.
    if (const QString size = readDatabaseSize(); size != m_databaseSize) {
        m_databaseSize = size;
        emit loadedChanged();
    }
    emit ticked();
}

void SyncModeModel::start() {
    if (m_server)
        spawn(launch(false));
}

void SyncModeModel::restart() {
    if (m_server)
        spawn(launch(true));
}

void SyncModeModel::stop() {
    if (m_server)
        spawn(m_server->stop());
}

void SyncModeModel::disconnectClient(const QString& connectionId) {
    if (!m_server)
        return;
    m_server->disconnectClient(connectionId);
    // Emitted right after the request, without waiting for an answer; the device's row is not
    // touched here but changes with the server's client list.
    emit deviceDisconnected(currentL10n().sDispositivoDesconectado());
}

QCoro::Task<> SyncModeModel::launch(bool again) {
    // The model can be destroyed while the coroutine waits, so after a co_await it is reached
    // through this local pointer and not through its members.
    QPointer<SyncModeModel> self(this);
    QPointer<SyncServer> server(m_server);
    try {
        if (again)
            co_await server->restart();
        else
            co_await server->start();
    } catch (...) {
        // std::current_exception() holds the failure only inside the handler, so the text is made
        // here.
        const QString message = friendlyErrorMessage(currentL10n(), std::current_exception());
        // The screen may be gone meanwhile: then nobody is told.
        if (self)
            emit self->failed(message);
    }
}

} // namespace brixo
