/*
 * Gives the sign-in tests a sync client that works without a network and a scope that joins it to
 * Auth and a test database. The client notes calls as text and answers from fields the test sets.
 * The scope writes users straight into the tables, runs sign-in and sign-out to their end through
 * waitForTask, and collects announcements in events.
 */
#include "auth/auth_fixture.h"

#include "core/exceptions/dao_errors.h"
#include "data/database/wait_for_task.h"

namespace brixo::test {

QCoro::Task<> FakeSyncClient::connectToServer(DiscoveredServer target) {
    // Noted before the failure check, so a refused attempt still shows up in the calls while
    // server and state stay as they were.
    calls.append(QStringLiteral("connect ") + target.url());
    if (!connectFailure.isEmpty())
        throw PlainError(connectFailure);
    server = target;
    setState(SyncClientState::connected);
    co_return;
}

QCoro::Task<> FakeSyncClient::disconnect() {
    calls.append(QStringLiteral("disconnect"));
    server.reset();
    setState(SyncClientState::disconnected);
    co_return;
}

// The password is neither checked nor noted; the outcome depends on the answer alone.
QCoro::Task<std::optional<QVariantMap>> FakeSyncClient::remoteLogin(QString name, QString) {
    calls.append(QStringLiteral("remoteLogin ") + name);
    co_return answer;
}

QCoro::Task<> FakeSyncClient::syncInitialData() {
    calls.append(QStringLiteral("snapshot"));
    co_return;
}

void FakeSyncClient::forceReconnect() {
    calls.append(QStringLiteral("reconnect"));
    // With reconnects false the state does not move, which plays a server that stays away.
    if (reconnects)
        setState(SyncClientState::connected);
}

void FakeSyncClient::setState(SyncClientState state) {
    // Stored before the signal, so a slot that reads state() sees the new value. The signal goes
    // out even when the state is unchanged.
    m_state = state;
    emit stateChanged();
}

std::optional<ActingUser> AuthActingUser::actingUser() const {
    const std::optional<UserViewModel> user = auth ? auth->userNow() : std::nullopt;
    if (!user)
        return std::nullopt;
    return ActingUser{user->id, user->name, user->role};
}

AuthScope::AuthScope() {
    // Linked here because the members depend on each other in a circle: auth needs audit, and
    // audit needs actingUser, which is built first.
    actingUser.auth = &auth;
    operationMode.setMode(SyncOperationMode::server);
    mode.setServerMode();
    QObject::connect(&auth, &AuthSession::authStateChanges, [this](bool signedIn) { events.push_back(signedIn); });
}

void AuthScope::addUser(const QString& id, const QString& name, const QString& storedPassword, UserRole role,
                        const std::vector<BrixoModules>& modules, const QStringList& areaIds) {
    db.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES (?, ?, ?, ?)"),
               {id, name, storedPassword, QString(toName(role))});
    // Inserted one by one in the given order, which the tests expect to read back.
    for (const BrixoModules module : modules)
        db.execute(QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES (lower(hex(randomblob(16))), ?, ?)"),
                   {id, QString(toName(module))});
    for (const QString& area : areaIds) {
        // The area's id doubles as its name, and OR IGNORE lets several users share an area.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO areas (id, name) VALUES (?, ?)"), {area, area});
        db.execute(QStringLiteral("INSERT INTO user_areas (id, user_id, area_id) VALUES (lower(hex(randomblob(16))), ?, ?)"), {id, area});
    }
}

void AuthScope::login(const QString& name, const QString& password) {
    waitForTask(auth.login(name, password));
}

void AuthScope::logout() {
    waitForTask(auth.logout());
}

std::vector<QString> AuthScope::auditRows() {
    return db.run([](Connection& connection) {
        std::vector<QString> rows;
        // In SQL, joining text with NULL gives NULL, so the nullable columns fall back to "-" to
        // keep the row readable.
        for (const SqlRow& row : connection.select(
                 QStringLiteral("SELECT action || ' ' || entity_type || ' ' || COALESCE(entity_id, '-') || ' ' || "
                                "COALESCE(user_name, '-') FROM audit_logs ORDER BY rowid")))
            rows.push_back(dao::textValue(row.value(0)));
        return rows;
    });
}

} // namespace brixo::test
