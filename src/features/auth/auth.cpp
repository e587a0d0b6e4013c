/*
 * Keeps the sign-in state and moves it through loading to either a user or an error. login() sets
 * loading, then checks the credentials locally or through the server depending on the mode, and
 * turns exceptions into the error state. setLoading, setError and setData change the fields first
 * and emit afterwards, so listeners see a finished change; authStateChanges comes from setData
 * alone. The audit entry needs a signed-in user, so it is written after setData on sign-in and
 * before it on sign-out.
 */
#include "features/auth/auth.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/signal_wait.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "core/session/sync_mode_notifier.h"
#include "data/repositories/users_repository.h"
#include "network/commands/audit_service.h"

#include <QCoroTimer>


namespace brixo {

namespace {

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString moduleNames(const QList<BrixoModules>& modules) {
    QStringList names;
    for (const BrixoModules module : modules)
        names.append(QString(toName(module)));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString describe(const std::optional<UserViewModel>& user) {
    if (!user)
        return QStringLiteral("null");
    return QStringLiteral("UserViewModel(id: %1, name: %2, role: %3, modules: %4, areaIds: [%5], avatarPath: %6)")
        .arg(user->id, user->name, QString(toName(user->role)), moduleNames(user->modules),
             user->areaIds.join(QStringLiteral(", ")), user->avatarPath.value_or(QStringLiteral("null")));
}

UserViewModel fromUser(const User& user, const std::vector<Permission>& permissions,
                       const std::vector<Area>& areas) {
    UserViewModel model{user.id, user.name, user.role, {}, {}, user.avatarPath};
    for (const Permission& permission : permissions)
        model.modules.append(permission.module);
    for (const Area& area : areas)
        model.areaIds.append(area.id);
    return model;
}

// Requires a real string: a missing key gives an invalid QVariant and a number another type, so
// both throw instead of becoming an empty or converted text.
QString requiredText(const QVariantMap& user, const QString& key) {
    const QVariant value = user.value(key);
    if (value.typeId() != QMetaType::QString)
        throw AppException::unknown(QVariant(QStringLiteral("Sign-in answer without \"%1\"").arg(key)));
    return value.toString();
}

} // namespace

UserViewModel userFromLoginAnswer(const QVariantMap& user) {
    UserViewModel model;
    model.id = requiredText(user, QStringLiteral("id"));
    model.name = requiredText(user, QStringLiteral("name"));
    // The server always sends the role: a user without one is refused rather than made a cashier.
    const QString roleName = requiredText(user, QStringLiteral("role"));
    const std::optional<UserRole> role = userRoleFromName(roleName);
    if (!role)
        throw AppException::unknown(QVariant(QStringLiteral("Unknown role: ") + roleName));
    model.role = *role;
    // A missing list reads as empty, so the user simply gets no modules.
    for (const QVariant& name : user.value(QStringLiteral("modules")).toList())
        if (const std::optional<BrixoModules> module = brixoModulesFromName(name.toString()))
            model.modules.append(*module);
    for (const QVariant& id : user.value(QStringLiteral("areaIds")).toList())
        model.areaIds.append(id.toString());
    return model;
}

Auth::Auth(AuthServices services, QObject* parent)
    : AuthSession(parent)
    , m_services(std::move(services)) {}

QCoro::Task<std::optional<UserViewModel>> Auth::currentUser() {
    // Checked again after every signal, since a state change may also be the start of another
    // sign-in.
    while (m_state == State::loading) {
        SignalWait changed(this, &Auth::stateChanged);
        co_await changed;
    }
    if (m_state == State::error)
        std::rethrow_exception(m_error);
    // A copy: QCoro's return_value would move from the member.
    co_return std::optional<UserViewModel>(m_user);
}

// While loading, m_user can still hold the previous user, so the state decides whether it counts.
std::optional<UserViewModel> Auth::userNow() const {
    return m_state == State::data ? m_user : std::nullopt;
}

QString Auth::errorMessage() const {
    if (!m_error)
        return {};
    // An exception_ptr can be read only by throwing it again; the message of an AppException is
    // used, and anything else gets the general text.
    try {
        std::rethrow_exception(m_error);
    } catch (const AppException& error) {
        return error.message();
    } catch (...) {
        return currentL10n().errUnknown();
    }
}

QCoro::Task<> Auth::login(QString name, QString password) {
    setLoading();
    try {
        if (m_services.mode.mode() == SyncOperationMode::client)
            co_await remoteLogin(name, password);
        else
            co_await localLogin(name, password);
    } catch (const AppException&) {
        // Already in the form error() promises, so it is kept; the two handlers below wrap the
        // rest in an AppException.
        setError(std::current_exception());
    } catch (const std::exception& error) {
        setError(std::make_exception_ptr(AppException::unknown(error)));
    } catch (...) {
        setError(std::make_exception_ptr(AppException::unknown()));
    }
}

QCoro::Task<> Auth::localLogin(QString name, QString password) {
    const std::shared_ptr<UsersRepository> users = m_services.users();
    const std::optional<User> user = co_await users->login(name, password);
    if (!user) {
        setError(std::make_exception_ptr(AppException::invalidCredentials()));
        co_return;
    }
    // Both lists are loaded before setData, so no listener sees a signed-in user whose modules and
    // areas are still to come.
    const std::vector<Permission> permissions = co_await users->getModulesForUser(user->id);
    const std::vector<Area> areas = co_await users->getAreasForUser(user->id);
    UserViewModel model = fromUser(*user, permissions, areas);
    AppLogger::debug(QStringLiteral("Login success: user=%1, modules=%2, areas=[%3]")
                         .arg(name, moduleNames(model.modules), model.areaIds.join(QStringLiteral(", "))));
    setData(std::move(model));
    AppLogger::debug(QStringLiteral("Auth state set to AsyncData, hasValue=%1, value=%2")
                         .arg(flag(m_user.has_value()), describe(m_user)));
    co_await writeAudit(true);
}

QCoro::Task<bool> Auth::connectedForSignIn() {
    SyncClientControl& client = m_services.client;
    if (client.state() == SyncClientState::connected)
        co_return true;
    if (!client.hasClient())
        co_return false;
    client.forceReconnect();
    constexpr std::chrono::milliseconds step{50};
    // Polls the state in steps of 50 ms and counts the steps, not the real time: with a limit of
    // 200 ms it sleeps at most four times.
    for (auto waited = std::chrono::milliseconds::zero();
         client.state() != SyncClientState::connected && waited < timerDurations().syncClientOpen; waited += step)
        co_await QCoro::sleepFor(step);
    co_return client.state() == SyncClientState::connected;
}

QCoro::Task<> Auth::remoteLogin(QString name, QString password) {
    if (!co_await connectedForSignIn()) {
        setError(std::make_exception_ptr(AppException::unknown(QVariant(currentL10n().sNoHayConexionAlServidor()))));
        co_return;
    }
    const std::optional<QVariantMap> answer = co_await m_services.client.remoteLogin(name, password);
    // No answer, a missing success entry and a false one all count as refused.
    if (!answer || answer->value(QStringLiteral("success")) != QVariant(true)) {
        setError(std::make_exception_ptr(AppException::invalidCredentials()));
        co_return;
    }
    // The state is still loading here, so the user appears signed in only after the initial data
    // call has finished.
    co_await m_services.client.syncInitialData();
    if (!answer->contains(QStringLiteral("user"))) {
        setError(std::make_exception_ptr(AppException::invalidCredentials()));
        co_return;
    }
    // An entry that is not a map becomes an empty one, which fails on the missing id and ends in
    // login() as an error.
    setData(userFromLoginAnswer(answer->value(QStringLiteral("user")).toMap()));
    co_await writeAudit(true);
}

QCoro::Task<> Auth::logout() {
    // Read before the first wait: a mode change while signing out does not change the branch.
    const SyncOperationMode mode = m_services.mode.mode();
    // Must come before setData(std::nullopt), as writeAudit takes the user from the current state.
    co_await writeAudit(false);
    if (mode == SyncOperationMode::client)
        co_await m_services.client.disconnect();
    // A server PC keeps its mode and settings; any other goes back to local mode and starts
    // clearing its sync settings without waiting for the end.
    if (mode != SyncOperationMode::server) {
        m_services.mode.setLocalMode();
        spawn(m_services.syncSettings.clearSettings());
    }
    setData(std::nullopt);
}

// Like setData but without authStateChanges, so a changed profile is not taken for a new sign-in.
void Auth::updateUser(UserViewModel user) {
    m_state = State::data;
    m_error = nullptr;
    m_user = std::move(user);
    emit stateChanged();
    emit userChanged();
}

QCoro::Task<> Auth::writeAudit(bool login) {
    const std::optional<UserViewModel> user = userNow();
    // With nobody signed in there is no one to name in the entry, so a second logout in a row
    // writes nothing.
    if (!user)
        co_return;
    const AuditAction action = login ? AuditAction::login : AuditAction::logout;
    QString entityType = QStringLiteral("auth");
    std::optional<QString> entityId = user->id;
    co_await m_services.audit.log(action, std::move(entityType), std::move(entityId));
}

// m_user and m_error keep their old values until the attempt settles; userNow() and signedIn()
// hide the user meanwhile.
void Auth::setLoading() {
    m_state = State::loading;
    logState();
    emit stateChanged();
    emit userChanged();
}

void Auth::setError(std::exception_ptr error) {
    m_state = State::error;
    m_error = std::move(error);
    m_user.reset();
    logState();
    emit stateChanged();
    emit userChanged();
}

void Auth::setData(std::optional<UserViewModel> user) {
    m_state = State::data;
    m_error = nullptr;
    m_user = std::move(user);
    logState();
    // Read before the signals, because a listener may change m_user while they are emitted.
    const bool signedIn = m_user.has_value();
    AppLogger::debug(QStringLiteral("Auth.state setter: emitting stream event ") + flag(signedIn));
    emit stateChanged();
    emit userChanged();
    emit authStateChanges(signedIn);
}

void Auth::logState() const {
    AppLogger::debug(QStringLiteral("Auth.state setter: hasValue=%1, isLoading=%2, hasError=%3, value=%4")
                         .arg(flag(m_state == State::data), flag(m_state == State::loading),
                              flag(m_state == State::error), describe(m_user)));
}

} // namespace brixo
