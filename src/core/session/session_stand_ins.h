#pragma once

#include "core/session/session_services.h"

#include <QStringList>
#include <exception>

namespace brixo {

class SyncModeNotifier;

// In-memory stand-ins for the services that later work provides; the application runs on them until the
// repositories land, and tests drive them directly.

class MemorySyncSettings : public SyncSettingsControl {
public:
    QCoro::Task<> clearSettings() override;
    [[nodiscard]] QString storedServerUrl() const override { return m_serverUrl; }
    void setStoredServerUrl(QString url) { m_serverUrl = std::move(url); }
    // Tells a test whether a sign-out cleared the settings: it goes up by one for each
    // clearSettings() call, also when the address was already empty.
    [[nodiscard]] int clearCount() const { return m_clearCount; }

private:
    QString m_serverUrl;
    int m_clearCount = 0;
};

class MemoryAuthSession : public AuthSession {
    Q_OBJECT

public:
    // Sign-out follows the mode: a client (or a PC without a mode) returns to local and forgets its server.
    MemoryAuthSession(SyncModeNotifier& mode, SyncSettingsControl& settings, QObject* parent = nullptr);

    QCoro::Task<std::optional<UserViewModel>> currentUser() override;
    // Gives no user while an error is held, whereas currentUser() throws that error.
    [[nodiscard]] std::optional<UserViewModel> userNow() const override;
    QCoro::Task<> logout() override;

    // Drops a held error and announces the sign-in, even when the same user was already signed in.
    void signIn(UserViewModel user);
    // The state holds an error until the next sign-in or sign-out.
    void fail(std::exception_ptr error);

private:
    // Both are references that this class does not own, so they must outlive the session and any
    // sign-out still running.
    SyncModeNotifier& m_mode;
    SyncSettingsControl& m_settings;
    std::optional<UserViewModel> m_user;
    // Null means no error. It is kept beside the user, not in place of it, and is checked first
    // when reading.
    std::exception_ptr m_error;
};

class MemoryWorkingTurnSource : public WorkingTurnSource {
    Q_OBJECT

public:
    using WorkingTurnSource::WorkingTurnSource;

    QCoro::Task<std::optional<WorkingTurnViewModel>> currentTurn() override;
    // Gives the last turn set, also while an error is held; only currentTurn() reports the error.
    [[nodiscard]] std::optional<WorkingTurnViewModel> turnNow() const override { return m_turn; }

    void setTurn(std::optional<WorkingTurnViewModel> turn);
    void fail(std::exception_ptr error) { m_error = std::move(error); }

private:
    std::optional<WorkingTurnViewModel> m_turn;
    std::exception_ptr m_error;
};

class MemoryUsersDirectory : public UsersDirectory {
public:
    QCoro::Task<bool> hasAdmin() override;
    void setHasAdmin(bool hasAdmin) { m_hasAdmin = hasAdmin; }

private:
    bool m_hasAdmin = false;
};

class MemorySyncServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return m_running; }
    QCoro::Task<> stop() override;
    void setRunning(bool running) { m_running = running; }

private:
    bool m_running = false;
};

class MemorySyncClient : public SyncClientControl {
    Q_OBJECT

public:
    using SyncClientControl::SyncClientControl;

    [[nodiscard]] SyncClientState state() const override { return m_state; }
    [[nodiscard]] bool hasClient() const override { return m_hasClient; }
    void forceReconnect() override;
    QCoro::Task<> connectTo(QString serverUrl) override;

    // Sets both values before the one signal, so a slot never sees a new state with the old client
    // flag. It emits even when nothing changed.
    void setState(SyncClientState state, bool hasClient);
    [[nodiscard]] int reconnectCount() const { return m_reconnects; }
    [[nodiscard]] QStringList connectCalls() const { return m_connects; }

private:
    SyncClientState m_state = SyncClientState::disconnected;
    bool m_hasClient = false;
    int m_reconnects = 0;
    // The addresses passed to connectTo(), in call order with duplicates kept; no connection is
    // opened for them.
    QStringList m_connects;
};

} // namespace brixo
