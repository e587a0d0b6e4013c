/*
 * Keeps preferences, sign-in, working turn and sync state in plain members behind the asynchronous
 * interfaces the callers expect. Where a change is signalled, the members are updated before the
 * signal, so a slot that reads back sees the new state. The work is done inside the call itself;
 * only logout() awaits something else, the settings object it was given. Failures come either from
 * a stored exception, rethrown when the state is read, or from sync client calls that throw each
 * time.
 */
#include "core/session/session_stand_ins.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/session/sync_mode_notifier.h"
#include "core/session/sync_settings_keys.h"

#include <QUuid>

namespace brixo {

namespace {

// Keeps a missing key (nullopt) apart from a key stored with empty text.
std::optional<QString> storedText(const QVariantMap& values, const QString& key) {
    const QVariant value = values.value(key);
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

QCoro::Task<> MemorySyncSettings::clearSettings() {
    // The client name, local server name and device id stay, so the device keeps its identity
    // after it leaves a server.
    for (const QString& key : {syncKeys::modeName, syncKeys::mode, syncKeys::serverUrl, syncKeys::serverName})
        m_values.remove(key);
    ++m_clearCount;
    co_return;
}

QString MemorySyncSettings::storedServerUrl() const {
    return m_values.value(syncKeys::serverUrl).toString();
}

void MemorySyncSettings::setStoredServerUrl(QString url) {
    m_values.insert(syncKeys::serverUrl, url);
}

QCoro::Task<> MemorySyncSettings::setServerMode() {
    m_values.insert(syncKeys::modeName, QStringLiteral("server"));
    // The mode is stored twice, as a name and as a number; both must change together, here and in
    // setClientMode().
    m_values.insert(syncKeys::mode, 1);
    co_return;
}

QCoro::Task<> MemorySyncSettings::setClientMode(DiscoveredServer server) {
    m_values.insert(syncKeys::serverUrl, server.url());
    m_values.insert(syncKeys::serverName, server.name);
    m_values.insert(syncKeys::modeName, QStringLiteral("client"));
    m_values.insert(syncKeys::mode, 2);
    co_return;
}

QCoro::Task<> MemorySyncSettings::setClientName(QString name) {
    m_values.insert(syncKeys::clientName, name);
    co_return;
}

std::optional<QString> MemorySyncSettings::clientName() const {
    return storedText(m_values, syncKeys::clientName);
}

QCoro::Task<> MemorySyncSettings::setLocalServerName(QString name) {
    m_values.insert(syncKeys::localServerName, name);
    co_return;
}

std::optional<QString> MemorySyncSettings::localServerName() const {
    return storedText(m_values, syncKeys::localServerName);
}

QCoro::Task<QString> MemorySyncSettings::getOrCreateDeviceId() {
    // A missing id and an empty one both read as empty text and get a new UUID; storing it makes
    // later calls return the same id.
    if (m_values.value(syncKeys::deviceId).toString().isEmpty())
        m_values.insert(syncKeys::deviceId, QUuid::createUuid().toString(QUuid::WithoutBraces));
    co_return m_values.value(syncKeys::deviceId).toString();
}

std::optional<QString> MemorySyncSettings::deviceId() const {
    return storedText(m_values, syncKeys::deviceId);
}

MemoryAuthSession::MemoryAuthSession(SyncModeNotifier& mode, SyncSettingsControl& settings, QObject* parent)
    : AuthSession(parent)
    , m_mode(mode)
    , m_settings(settings) {}

QCoro::Task<std::optional<UserViewModel>> MemoryAuthSession::currentUser() {
    // A stored error wins over a stored user. Thrown inside a coroutine, it reaches the caller
    // when the task is awaited.
    if (m_error)
        std::rethrow_exception(m_error);
    // A copy: QCoro's return_value would move from the member.
    co_return std::optional<UserViewModel>(m_user);
}

std::optional<UserViewModel> MemoryAuthSession::userNow() const {
    // Never throws: a failed session looks the same here as a signed-out one.
    return m_error ? std::nullopt : m_user;
}

QCoro::Task<> MemoryAuthSession::logout() {
    // In server mode the mode and the settings survive a sign-out; only the user is dropped.
    if (m_mode.mode() != SyncOperationMode::server) {
        m_mode.setLocalMode();
        co_await m_settings.clearSettings();
    }
    m_error = nullptr;
    m_user.reset();
    emit userChanged();
    emit authStateChanges(false);
}

void MemoryAuthSession::signIn(UserViewModel user) {
    m_error = nullptr;
    m_user = std::move(user);
    emit userChanged();
    emit authStateChanges(true);
}

void MemoryAuthSession::fail(std::exception_ptr error) {
    // The user stays stored but hidden behind the error, and authStateChanges is not emitted.
    m_error = std::move(error);
    emit userChanged();
}

QCoro::Task<std::optional<WorkingTurnViewModel>> MemoryWorkingTurnSource::currentTurn() {
    if (m_error)
        std::rethrow_exception(m_error);
    co_return std::optional<WorkingTurnViewModel>(m_turn);
}

void MemoryWorkingTurnSource::setTurn(std::optional<WorkingTurnViewModel> turn) {
    m_error = nullptr;
    m_turn = std::move(turn);
    emit turnChanged();
}

QCoro::Task<bool> MemoryUsersDirectory::hasAdmin() {
    co_return m_hasAdmin;
}

QCoro::Task<> MemorySyncServer::stop() {
    m_running = false;
    co_return;
}

QCoro::Task<> MemorySyncServer::start() {
    m_running = true;
    co_return;
}

void MemorySyncClient::forceReconnect() {
    // Counts only a reconnect that has something to do: a client exists and is not connected.
    if (m_hasClient && m_state != SyncClientState::connected)
        ++m_reconnects;
}

QCoro::Task<> MemorySyncClient::connectTo(QString serverUrl) {
    // Only records the address; the state changes through setState() or disconnect().
    m_connects.append(serverUrl);
    co_return;
}

QCoro::Task<> MemorySyncClient::connectToServer(DiscoveredServer server) {
    // Recorded before the throw, so the failed attempt still shows in connectCalls().
    m_connects.append(server.url());
    throw PlainError(currentL10n().sNoHayConexionConElServidor());
    // Never reached, but it makes the function a coroutine, so the exception travels in the task
    // instead of leaving the call directly.
    co_return;
}

QCoro::Task<> MemorySyncClient::disconnect() {
    m_hasClient = false;
    m_state = SyncClientState::disconnected;
    emit stateChanged();
    co_return;
}

QCoro::Task<std::optional<QVariantMap>> MemorySyncClient::remoteLogin(QString, QString) {
    throw StateError(QStringLiteral("Sync client is not connected"));
    co_return std::nullopt;
}

QCoro::Task<> MemorySyncClient::syncInitialData() {
    throw StateError(currentL10n().sNoHayConexionConElServidor());
    co_return;
}

void MemorySyncClient::setState(SyncClientState state, bool hasClient) {
    // Both values are set before the one signal, so no slot sees a new state with an old client
    // flag.
    m_state = state;
    m_hasClient = hasClient;
    emit stateChanged();
}

} // namespace brixo
