/*
 * User accounts, their modules and their areas are read and changed here, with password hashing
 * kept apart from database work. Plain reads go straight to the database, while most changes go
 * through the writer, which takes a Capture describing what to sync. Those Captures are generally
 * built from rows read back on the same connection after the change. The methods that take an
 * acting user call requireUserChangeAllowed before they touch a row, inside the same database work
 * as the change. Passwords are hashed before that work begins.
 */
#include "data/repositories/local_users_repository.h"

#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/daos/user_admin_queries.h"
#include "data/repositories/local_writer.h"
#include "network/commands/entity_json.h"
#include "network/interceptor/sync_interceptor.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

namespace brixo {

namespace {

// The password comes from the second argument and user.password is ignored, so callers must pass
// the form meant for storage.
UsersCompanion companionOf(const User& user, const QString& storedPassword) {
    UsersCompanion companion;
    companion.id = user.id;
    companion.name = user.name;
    companion.password = storedPassword;
    companion.role = user.role;
    companion.avatarPath = user.avatarPath;
    return companion;
}

// Hashing costs tens of milliseconds: never on the worker nor on the calling loop.
QCoro::Task<QString> storedForm(QString password) {
    // A password already in its stored form passes through unchanged, so saving a user that was
    // read from the database does not hash the hash again.
    if (!PasswordHasher::isPlaintext(password))
        co_return password;
    // The password is captured by copy because the hash runs on a thread of the pool.
    auto hash = [password] { return PasswordHasher::hash(password); };
    co_return co_await QtConcurrent::run(std::move(hash));
}

// The user as stored, with its modules, as one update operation; none when the user is gone.
Capture storedUserReport(Connection& connection, const UsersDao& dao, const QString& userId) {
    const std::optional<UserWithModules> stored = dao.getUserWithModules(connection, userId);
    // The empty Capture means there is nothing to send.
    if (!stored)
        return {};
    const QList<BrixoModules> modules(stored->modules.begin(), stored->modules.end());
    return routeOperations({capturedOperation(OperationType::update, QStringLiteral("user"), userId,
                                              userToJson(stored->user, modules))});
}

// Ordering by rowid gives the rows a definite order, which the operations built from them then
// follow.
std::vector<UserArea> userAreaRows(Connection& connection, const QString& userId) {
    return dao::selectRecords<UserAreasTable>(
        connection, QStringLiteral("SELECT * FROM user_areas WHERE user_id = ? ORDER BY rowid"), {userId});
}

// A replacement removes every former row and inserts new ones (with new ids), so the former rows go as
// deletes named by user and area, then the new rows as creates.
Capture userAreasReplaced(const std::vector<UserArea>& before, const std::vector<UserArea>& after) {
    // If user u1 goes from areas a1 and a2 to a2 and a3, the list is delete u1:a1, delete u1:a2,
    // then a create for each of the new a2 and a3 rows. Area a2 appears in both halves because its
    // row was replaced too; sending the creates first would let the later delete of u1:a2 remove
    // it again.
    std::vector<Operation> operations;
    const QString entityType = QStringLiteral("userArea");
    for (const UserArea& row : before)
        operations.push_back(capturedOperation(OperationType::delete_, entityType,
                                               row.userId + QLatin1Char(':') + row.areaId));
    for (const UserArea& row : after)
        operations.push_back(
            capturedOperation(OperationType::create, entityType, row.id, userAreaToJson(row)));
    return routeOperations(std::move(operations));
}

// The steps in order, as one capture.
Capture allOf(std::vector<Capture> steps) {
    // The steps are moved into the lambda because it runs after this function has returned.
    return [steps = std::move(steps)](CaptureRecorder& recorder) {
        for (const Capture& step : steps) {
            // A step may be empty, as storedUserReport returns for a missing user, and is skipped
            // instead of called.
            if (step)
                step(recorder);
        }
    };
}

// A new user gets a password but no id or update time; an edit gets the id and the current time,
// and its password field stays unset. The storedPassword argument therefore matters only when
// save.id is empty.
UsersCompanion savedFields(const UserSave& save, const QString& storedPassword) {
    UsersCompanion companion;
    companion.name = save.name;
    companion.role = save.role;
    if (save.id) {
        companion.id = *save.id;
        companion.updatedAt = std::optional(QDateTime::currentDateTime());
    } else {
        companion.password = storedPassword;
    }
    return companion;
}

} // namespace

LocalUsersRepository::LocalUsersRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_database(database)
    , m_writer(database, interceptor) {}

QCoro::Task<std::vector<User>> LocalUsersRepository::getAll() {
    auto read = [this](Connection& connection) { return m_database.usersDao().getUsers(connection); };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::optional<User>> LocalUsersRepository::getById(QString id) {
    auto read = [this, id](Connection& connection) {
        return m_database.usersDao().getUserById(connection, id);
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<CommandResult> LocalUsersRepository::create(User user) {
    auto hash = [plain = user.password] { return PasswordHasher::hash(plain); };
    // Awaited before the write starts, so the database work does not wait for the hash.
    const QString stored = co_await QtConcurrent::run(std::move(hash));
    auto store = [this, &user, &stored](Connection& connection) {
        const UsersDao& dao = m_database.usersDao();
        const QString id = dao.createUserFromSync(connection, companionOf(user, stored), {});
        // Starts with an empty capture, which remains if the new row cannot be read back.
        Reported<QString> result{id, {}};
        // The report is made from the stored row and not from the argument, so it carries the id
        // and the password form that were actually saved.
        if (const std::optional<User> row = dao.getUserById(connection, id))
            result.capture = m_writer.interceptor().syncUser(*row);
        return result;
    };
    const QString id = co_await m_writer.writeWithResult<QString>(std::move(store));
    co_return localSuccess(id);
}

QCoro::Task<CommandResult> LocalUsersRepository::update(User user) {
    // Unlike create, this accepts a password that is already hashed, since an edited user usually
    // still carries the stored one.
    const QString stored = co_await storedForm(user.password);
    auto store = [this, &user, &stored](Connection& connection) {
        const UsersDao& dao = m_database.usersDao();
        dao.updateUserFromSync(connection, companionOf(user, stored), {});
        Capture capture;
        // The second argument marks the report as an update. When no row has this id, the capture
        // stays empty and the method still returns success.
        if (const std::optional<User> row = dao.getUserById(connection, user.id))
            capture = m_writer.interceptor().syncUser(*row, true);
        return capture;
    };
    co_await m_writer.write(std::move(store));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalUsersRepository::deleteById(QString id) {
    auto remove = [this, &id](Connection& connection) {
        m_database.usersDao().deleteUser(connection, id);
        return m_writer.interceptor().syncUserDelete(id);
    };
    co_await m_writer.write(std::move(remove));
    co_return localSuccess();
}

QCoro::Task<std::optional<User>> LocalUsersRepository::login(QString name, QString password) {
    // The DAO gets the whole database here and not a connection, so it arranges its own access;
    // the same holds for verifyPassword and changePassword.
    co_return co_await m_database.usersDao().login(m_database.database(), name, password);
}

QCoro::Task<bool> LocalUsersRepository::verifyPassword(QString userId, QString password) {
    co_return co_await m_database.usersDao().verifyPassword(m_database.database(), userId, password);
}

QCoro::Task<> LocalUsersRepository::changePassword(QString userId, QString newPassword) {
    co_await m_database.usersDao().changePassword(m_database.database(), userId, newPassword);
}

QCoro::Task<bool> LocalUsersRepository::hasAdmin() {
    auto read = [this](Connection& connection) { return m_database.usersDao().hasAdmin(connection); };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::optional<UserWithModules>> LocalUsersRepository::getUserWithModules(QString id) {
    auto read = [this, id](Connection& connection) {
        return m_database.usersDao().getUserWithModules(connection, id);
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::vector<UserWithModules>> LocalUsersRepository::getUsersWithModules() {
    auto read = [this](Connection& connection) {
        return m_database.usersDao().getUsersWithModules(connection);
    };
    co_return co_await m_database.database().run(std::move(read));
}

WatchStream<std::vector<UserWithModules>> LocalUsersRepository::watchUsersWithModules() {
    return databaseStream(m_database.database(), m_database.usersDao().watchUsersWithModules());
}

QCoro::Task<std::vector<Permission>> LocalUsersRepository::getModulesForUser(QString id) {
    auto read = [this, id](Connection& connection) {
        return m_database.usersDao().getModulesForUser(connection, id);
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::vector<Area>> LocalUsersRepository::getAreasForUser(QString id) {
    auto read = [this, id](Connection& connection) {
        return m_database.usersDao().getAreasForUser(connection, id);
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<> LocalUsersRepository::replaceModules(QString userId, std::vector<BrixoModules> modules) {
    // The arguments are copied into the function object, so it does not depend on the lifetime of
    // this method's parameters.
    std::function<void(Connection&)> write = [this, userId, modules](Connection& connection) {
        m_database.usersDao().replaceModules(connection, userId, modules);
    };
    co_await writeUserFields(userId, std::move(write));
}

QCoro::Task<> LocalUsersRepository::updateAvatarPath(QString userId, std::optional<QString> path) {
    std::function<void(Connection&)> write = [this, userId, path](Connection& connection) {
        m_database.usersDao().updateAvatarPath(connection, userId, path);
    };
    co_await writeUserFields(userId, std::move(write));
}

// Shared by the module and avatar changes. It runs the given change, then reads the user back on
// the same connection, so the report shows the new values along with the fields that were not
// touched.
QCoro::Task<> LocalUsersRepository::writeUserFields(QString userId, std::function<void(Connection&)> write) {
    auto store = [this, &userId, &write](Connection& connection) {
        write(connection);
        return storedUserReport(connection, m_database.usersDao(), userId);
    };
    co_await m_writer.write(std::move(store));
}

QCoro::Task<> LocalUsersRepository::replaceUserAreas(QString userId, std::vector<QString> areaIds) {
    auto store = [this, &userId, &areaIds](Connection& connection) {
        // Must be read before the replacement, since the former rows are gone afterwards and their
        // deletes could not be named.
        const std::vector<UserArea> before = userAreaRows(connection, userId);
        m_database.usersDao().replaceUserAreas(connection, userId, areaIds);
        return userAreasReplaced(before, userAreaRows(connection, userId));
    };
    co_await m_writer.write(std::move(store));
}

QCoro::Task<std::vector<UserArea>> LocalUsersRepository::getAllUserAreas() {
    auto read = [](Connection& connection) { return user_admin::allUserAreas(connection); };
    co_return co_await m_database.database().run(std::move(read));
}

// Combines three reports in a fixed order: the user row, the user with its modules, then the area
// changes. It must run after the save's writes, because apart from areasBefore it reads everything
// from the tables. For a new user areasBefore is empty, so the area part holds creates only.
Capture LocalUsersRepository::savedUserReport(Connection& connection, const QString& userId, bool isUpdate,
                                              const std::vector<UserArea>& areasBefore) const {
    const UsersDao& dao = m_database.usersDao();
    const std::optional<User> row = dao.getUserById(connection, userId);
    // Without a stored row the area changes are not reported either.
    if (!row)
        return {};
    return allOf({m_writer.interceptor().syncUser(*row, isUpdate), storedUserReport(connection, dao, userId),
                  userAreasReplaced(areasBefore, userAreaRows(connection, userId))});
}

QCoro::Task<QString> LocalUsersRepository::saveUser(std::optional<UserActor> acting, UserSave save) {
    // The absence of an id is what makes a save a creation; the choice is fixed here and used
    // throughout the write.
    const bool creating = !save.id;
    QString storedPassword;
    // An edit skips hashing and does not use save.password; setPassword is the separate way to
    // change it.
    if (creating) {
        auto hash = [plain = save.password] { return PasswordHasher::hash(plain); };
        storedPassword = co_await QtConcurrent::run(std::move(hash));
    }
    auto store = [this, &acting, &save, &storedPassword, creating](Connection& connection) {
        const UsersDao& dao = m_database.usersDao();
        // A creation has no id yet, so the check receives an empty string with the requested role.
        const UserChange change{creating ? UserChangeKind::create : UserChangeKind::update,
                                save.id.value_or(QString()), save.role};
        // Comes before the first write and uses the write's own connection, so a refusal by
        // exception leaves the user untouched.
        requireUserChangeAllowed(connection, dao, acting, change);
        const UsersCompanion fields = savedFields(save, storedPassword);
        std::vector<UserArea> areasBefore;
        QString id;
        if (creating) {
            id = dao.createUserFromSync(connection, fields, save.modules);
        } else {
            id = *save.id;
            // Taken before the update and the area replacement, so that the report can name the
            // rows that go away.
            areasBefore = userAreaRows(connection, id);
            dao.updateUserFromSync(connection, fields, save.modules);
        }
        // An edit replaces the areas even with an empty list, which clears them. A creation with
        // no areas skips the call, as a new user has none to remove.
        if (!creating || !save.areaIds.empty())
            dao.replaceUserAreas(connection, id, save.areaIds);
        return Reported<QString>{id, savedUserReport(connection, id, !creating, areasBefore)};
    };
    co_return co_await m_writer.writeWithResult<QString>(std::move(store));
}

QCoro::Task<> LocalUsersRepository::deleteUser(std::optional<UserActor> acting, QString userId) {
    auto remove = [this, &acting, &userId](Connection& connection) {
        const UsersDao& dao = m_database.usersDao();
        // Removal has no new role to judge, hence the nullopt.
        requireUserChangeAllowed(connection, dao, acting, {UserChangeKind::remove, userId, std::nullopt});
        dao.deleteUser(connection, userId);
        return m_writer.interceptor().syncUserDelete(userId);
    };
    co_await m_writer.write(std::move(remove));
}

QCoro::Task<> LocalUsersRepository::setPassword(std::optional<UserActor> acting, QString userId,
                                                QString password) {
    // Hashing comes first, outside the transaction, so the transaction holds only the permission
    // check and the store.
    auto hash = [password] { return PasswordHasher::hash(password); };
    const QString stored = co_await QtConcurrent::run(std::move(hash));
    auto write = [this, &acting, &userId, &stored](Connection& connection) {
        // Since this path uses the database directly and not the writer, it opens its own
        // transaction to keep the check and the store together. No Capture is made, so this method
        // reports nothing for syncing.
        connection.transaction([&] {
            const UsersDao& dao = m_database.usersDao();
            requireUserChangeAllowed(connection, dao, acting,
                                     {UserChangeKind::setPassword, userId, std::nullopt});
            user_admin::storePassword(connection, userId, stored);
        });
    };
    co_await m_database.database().run(std::move(write));
}

} // namespace brixo
