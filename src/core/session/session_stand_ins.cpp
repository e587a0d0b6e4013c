/*
 * Implements the session services on plain members. Setters change the members first and emit
 * afterwards, so a slot that reads back sees the new state; the coroutines finish without
 * suspending, except sign-out, which awaits the clearing of the settings.
 */
#include "core/session/session_stand_ins.h"

#include "core/session/sync_mode_notifier.h"

namespace brixo {

QCoro::Task<> MemorySyncSettings::clearSettings() {
    m_serverUrl.clear();
    ++m_clearCount;
    co_return;
}

MemoryAuthSession::MemoryAuthSession(SyncModeNotifier& mode, SyncSettingsControl& settings, QObject* parent)
    : AuthSession(parent)
    , m_mode(mode)
    , m_settings(settings) {}

QCoro::Task<std::optional<UserViewModel>> MemoryAuthSession::currentUser() {
    // Thrown inside the coroutine, so the error reaches the caller when it awaits the task.
    if (m_error)
        std::rethrow_exception(m_error);
    // A copy: QCoro's return_value would move from the member.
    co_return std::optional<UserViewModel>(m_user);
}

std::optional<UserViewModel> MemoryAuthSession::userNow() const {
    return m_error ? std::nullopt : m_user;
}

QCoro::Task<> MemoryAuthSession::logout() {
    // In server mode the mode and the stored settings survive a sign-out; only the user goes.
    if (m_mode.mode() != SyncOperationMode::server) {
        m_mode.setLocalMode();
        co_await m_settings.clearSettings();
    }
    // Reached only once clearing has succeeded: if it throws, the mode is already local but the
    // user and any error stay.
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
    // The user is kept but hidden by userNow(), and authStateChanges() stays silent because nobody
    // signed in or out.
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

void MemorySyncClient::forceReconnect() {
    // Counts only what could reconnect: without a client, or when already connected, the call does
    // nothing.
    if (m_hasClient && m_state != SyncClientState::connected)
        ++m_reconnects;
}

QCoro::Task<> MemorySyncClient::connectTo(QString serverUrl) {
    m_connects.append(serverUrl);
    co_return;
}

void MemorySyncClient::setState(SyncClientState state, bool hasClient) {
    m_state = state;
    m_hasClient = hasClient;
    emit stateChanged();
}

} // namespace brixo
