#pragma once

#include "core/session/session_services.h"

#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <memory>

namespace brixo {

class AuditService;
class SyncModeNotifier;
class UsersRepository;

// What the sign-in state reads and acts on; owned by the application scope.
struct AuthServices {
    SyncModeNotifier& mode;
    SyncSettingsControl& syncSettings;
    SyncClientControl& client;
    // The users repository of the current mode.
    std::function<std::shared_ptr<UsersRepository>()> users;
    AuditService& audit;
};

// Who is signed in on this PC: nobody, a sign-in running, the user, or the failure of the last sign-in.
// A server PC signs in against its own database, a client PC against its server. Every settled sign-in
// or sign-out is announced on authStateChanges; nothing of it is stored.
class Auth : public AuthSession {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    enum class State { data, loading, error };

    explicit Auth(AuthServices services, QObject* parent = nullptr);

    QCoro::Task<std::optional<UserViewModel>> currentUser() override;
    [[nodiscard]] std::optional<UserViewModel> userNow() const override;
    // Never fails towards its caller: every outcome is the new state.
    [[nodiscard]] QCoro::Task<> login(QString name, QString password);
    QCoro::Task<> logout() override;
    // After a profile change: the new value, announced to nobody.
    void updateUser(UserViewModel user);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool loading() const { return m_state == State::loading; }
    [[nodiscard]] bool signedIn() const { return m_state == State::data && m_user.has_value(); }
    [[nodiscard]] bool hasError() const { return m_state == State::error; }
    // The failure of the last sign-in (an AppException), or null.
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] QString errorMessage() const;

signals:
    void stateChanged();

private:
    [[nodiscard]] QCoro::Task<> localLogin(QString name, QString password);
    [[nodiscard]] QCoro::Task<> remoteLogin(QString name, QString password);
    // Whether the connection to the server is up, opened again at once if it is down: a server closes a
    // connection that has not signed in within seconds, and the client opens it again only a moment later.
    [[nodiscard]] QCoro::Task<bool> connectedForSignIn();
    [[nodiscard]] QCoro::Task<> writeAudit(bool login);
    void setLoading();
    void setError(std::exception_ptr error);
    void setData(std::optional<UserViewModel> user);
    void logState() const;

    AuthServices m_services;
    State m_state = State::data;
    std::optional<UserViewModel> m_user;
    std::exception_ptr m_error;
};

// The user as the server's sign-in answer gives it: unknown modules are dropped; a missing id, name or
// role, or an unknown role, fails.
[[nodiscard]] UserViewModel userFromLoginAnswer(const QVariantMap& user);

} // namespace brixo
