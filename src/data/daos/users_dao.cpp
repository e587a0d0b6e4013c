/*
 * Stores users with their module permissions and area links. The plain methods run SQL on the
 * Connection they are given; the coroutines take a Database, hash or check passwords on the thread
 * pool, and hand a lambda to database.run for the reads and writes. createUser and updateUser
 * prepare the password and then go through createUserFromSync and updateUserFromSync, which store
 * it as given. Sets of permissions or areas are replaced whole, in a transaction: old rows out,
 * distinct new ones in.
 */
#include "data/daos/users_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/security/password_hasher.h"
#include "data/database/database.h"
#include "data/records/user_area.h"

#include <QCoroFuture>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace brixo {

namespace {

// Marks stored passwords in the older form, which login replaces with a fresh hash after a
// successful check.
const QString legacyPrefix = QStringLiteral("sha256:");

// The distinct values in the order of their first occurrence.
template <class T> std::vector<T> distinct(const std::vector<T>& values) {
    // A linear search per value needs nothing of T but ==, and suits short lists. For {a, b, a}
    // the result is {a, b}.
    std::vector<T> result;
    for (const T& value : values) {
        if (std::find(result.begin(), result.end(), value) == result.end())
            result.push_back(value);
    }
    return result;
}

// Adds one row per distinct module, so a repeated module in the list cannot produce a second row.
// It opens no transaction; the callers wrap it in theirs together with the write it belongs to.
void insertPermissions(Connection& connection, const QString& userId,
                       const std::vector<BrixoModules>& modules) {
    for (const BrixoModules module : distinct(modules))
        insertRow(connection, PermissionsCompanion::insert(userId, module));
}

void writePassword(Connection& connection, const QString& userId, const QString& stored,
                   bool touchUpdatedAt) {
    if (touchUpdatedAt)
        connection.execute(QStringLiteral("UPDATE users SET password = ?, updated_at = ? WHERE id = ?"),
                           {stored, dao::nowSeconds(), userId});
    else
        connection.execute(QStringLiteral("UPDATE users SET password = ? WHERE id = ?"), {stored, userId});
}

} // namespace

std::vector<User> UsersDao::getUsers(Connection& connection) const {
    return dao::selectRecords<UsersTable>(connection,
                                          QStringLiteral("SELECT * FROM users ORDER BY created_at DESC"));
}

WatchQuery<std::vector<User>> UsersDao::watchUsers() const {
    // Captures the DAO by value, so the query does not depend on the lifetime of the object that
    // made it.
    return [dao = *this](Connection& connection) { return dao.getUsers(connection); };
}

std::optional<User> UsersDao::getUserById(Connection& connection, const QString& id) const {
    return dao::recordById<UsersTable>(connection, id);
}

std::optional<User> UsersDao::getUserByName(Connection& connection, const QString& name) const {
    return dao::selectRecord<UsersTable>(connection, QStringLiteral("SELECT * FROM users WHERE name = ?"),
                                         {name});
}

std::vector<User> UsersDao::searchByName(Connection& connection, const QString& query) const {
    // The column and the search text are both lowercased, so the match does not hang on how LIKE
    // treats case.
    return dao::selectRecords<UsersTable>(
        connection, QStringLiteral("SELECT * FROM users WHERE lower(name) LIKE ? ORDER BY created_at DESC"),
        {dao::containsPattern(query.toLower())});
}

bool UsersDao::hasAdmin(Connection& connection) const {
    return !connection.select(QStringLiteral("SELECT 1 FROM users WHERE role = 'admin' LIMIT 1")).empty();
}

bool UsersDao::hasUsers(Connection& connection) const {
    // COUNT(*) yields one row even for an empty table, so front() is valid.
    return dao::integerValue(
               connection.select(QStringLiteral("SELECT COUNT(*) AS c FROM users")).front().value(0)) > 0;
}

std::vector<Permission> UsersDao::getModulesForUser(Connection& connection, const QString& userId) const {
    return dao::selectRecords<PermissionsTable>(
        connection, QStringLiteral("SELECT * FROM permissions WHERE user_id = ?"), {userId});
}

std::vector<Area> UsersDao::getAreasForUser(Connection& connection, const QString& userId) const {
    // Selects the columns of areas alone, so those of the link table cannot mix with them in the
    // mapped record. The inner join leaves out links whose area does not exist.
    return dao::selectRecords<AreasTable>(
        connection,
        QStringLiteral("SELECT areas.* FROM areas INNER JOIN user_areas ON "
                       "user_areas.area_id = areas.id WHERE user_areas.user_id = ?"),
        {userId});
}

// Loads all users and their modules with one query instead of one more per user. The join gives a
// row per permission, and the loop folds these back into one entry per user: rows (A, x), (A, y),
// (B, z) become A with {x, y} and B with {z}. Entries keep the order in which users first appear,
// newest first.
std::vector<UserWithModules> UsersDao::getUsersWithModules(Connection& connection) const {
    // The u prefix keeps the user's columns apart from the module column. The outer join keeps
    // users without permissions, who get one row with a NULL module.
    const auto rows =
        connection.select(QStringLiteral("SELECT ") + dao::prefixedColumns(UsersTable::info(), u"u") +
                          QStringLiteral(", p.module AS module FROM users u LEFT OUTER JOIN "
                                         "permissions p ON p.user_id = u.id ORDER BY u.created_at DESC"));
    std::vector<UserWithModules> result;
    // Holds positions in result, not pointers, because push_back may move the elements. The lookup
    // also copes with users of equal created_at whose rows arrive interleaved.
    QHash<QString, size_t> indexById;
    for (const SqlRow& row : rows) {
        const QString id = dao::textValue(row.value(u"u.id"));
        auto found = indexById.constFind(id);
        if (found == indexById.constEnd()) {
            found = indexById.insert(id, result.size());
            result.push_back({UsersTable::map(row, u"u"), {}});
        }
        // Runs after the user's entry exists, so a row whose module name is not recognized adds no
        // module but does not lose the user.
        if (const auto module = brixoModulesFromName(dao::textValue(row.value(u"module"))))
            result[*found].modules.push_back(*module);
    }
    return result;
}

WatchQuery<std::vector<UserWithModules>> UsersDao::watchUsersWithModules() const {
    return [dao = *this](Connection& connection) { return dao.getUsersWithModules(connection); };
}

std::optional<UserWithModules> UsersDao::getUserWithModules(Connection& connection, const QString& id) const {
    // The user is read first, so an unknown id returns before the permissions are queried.
    auto user = getUserById(connection, id);
    if (!user)
        return std::nullopt;
    UserWithModules result{std::move(*user), {}};
    for (const Permission& permission : getModulesForUser(connection, id))
        result.modules.push_back(permission.module);
    return result;
}

// The lambdas below are named before they are awaited: g++ 12 destroys a capturing temporary of an await
// expression twice.

QCoro::Task<std::optional<User>> UsersDao::login(Database& database, QString name, QString password) const {
    auto select = [dao = *this, name](Connection& connection) { return dao.getUserByName(connection, name); };
    auto user = co_await database.run(std::move(select));
    if (!user)
        co_return std::nullopt;
    const QString stored = user->password;
    auto check = [password, stored] { return PasswordHasher::verify(password, stored); };
    // Checking and hashing run on the thread pool, which keeps that work off both the calling
    // thread and the database worker.
    const bool matches = co_await QtConcurrent::run(std::move(check));
    if (!matches)
        co_return std::nullopt;
    // This is the moment when the plain password is known to be right, so a new hash can be made
    // from it. updated_at is left alone, since the password itself has not changed.
    if (stored.startsWith(legacyPrefix)) {
        auto rehash = [password] { return PasswordHasher::hash(password); };
        const QString upgraded = co_await QtConcurrent::run(std::move(rehash));
        // Only over the value just checked: a password changed meanwhile stays as it was set.
        auto write = [id = user->id, stored, upgraded](Connection& connection) {
            connection.execute(QStringLiteral("UPDATE users SET password = ? WHERE id = ? AND password = ?"),
                               {upgraded, id, stored});
        };
        co_await database.run(std::move(write));
    }
    user->password.clear(); // the caller never gets the stored form, nor writes it back
    co_return user;
}

// Does the same check as login for a user known by id, but never rewrites the stored form. An
// unknown user gives false, like a wrong password.
QCoro::Task<bool> UsersDao::verifyPassword(Database& database, QString userId, QString password) const {
    auto select = [dao = *this, userId](Connection& connection) {
        return dao.getUserById(connection, userId);
    };
    const auto user = co_await database.run(std::move(select));
    if (!user)
        co_return false;
    // The lambda copies both strings, as it runs on another thread.
    auto check = [password, stored = user->password] { return PasswordHasher::verify(password, stored); };
    const bool matches = co_await QtConcurrent::run(std::move(check));
    co_return matches;
}

QCoro::Task<QString> UsersDao::createUser(Database& database, UsersCompanion companion,
                                          std::vector<BrixoModules> modules) const {
    // Checked before hashing, as value() needs a present password; the caller learns of the
    // mistake without any work on the pool or the database.
    if (!companion.password.present())
        throw InvalidDataError(QStringLiteral("Cannot create ") + companion.toString() +
                               QStringLiteral(": its password is not present"));
    // The given password is taken as plain text and is hashed in every case, unlike in updateUser,
    // so a value already in stored form must go to createUserFromSync instead.
    auto hash = [plain = companion.password.value()] { return PasswordHasher::hash(plain); };
    companion.password = co_await QtConcurrent::run(std::move(hash));
    // Built after the hashing has resumed, so this DAO must still exist then. From here on the
    // lambda has its own copies of the DAO, the companion and the modules.
    auto insert = [dao = *this, companion, modules](Connection& connection) {
        return dao.createUserFromSync(connection, companion, modules);
    };
    const QString id = co_await database.run(std::move(insert));
    co_return id;
}

QCoro::Task<> UsersDao::updateUser(Database& database, UsersCompanion companion) const {
    // A password already in stored form passes through untouched; hashing it again would make the
    // user's real password fail the check. An absent password skips the step and keeps the stored
    // one.
    if (companion.password.present() && PasswordHasher::isPlaintext(companion.password.value())) {
        auto hash = [plain = companion.password.value()] { return PasswordHasher::hash(plain); };
        companion.password = co_await QtConcurrent::run(std::move(hash));
    }
    auto update = [dao = *this, companion](Connection& connection) {
        dao.updateUserFromSync(connection, companion, {});
    };
    co_await database.run(std::move(update));
}

QCoro::Task<> UsersDao::changePassword(Database& database, QString userId, QString newPassword) const {
    // The new password is hashed before the database is involved, so the worker is occupied just
    // for the short update.
    auto hash = [newPassword] { return PasswordHasher::hash(newPassword); };
    const QString stored = co_await QtConcurrent::run(std::move(hash));
    auto write = [userId, stored](Connection& connection) {
        // Stamps updated_at along with the password, unlike the silent upgrade in login.
        writePassword(connection, userId, stored, true);
    };
    co_await database.run(std::move(write));
}

// Expects the password in stored form and does not hash it. The user and the permissions are
// written in one transaction, so a failure on a permission does not leave a user with half of
// them.
QString UsersDao::createUserFromSync(Connection& connection, UsersCompanion companion,
                                     const std::vector<BrixoModules>& modules) const {
    if (!companion.password.present())
        throw InvalidDataError(QStringLiteral("Cannot create ") + companion.toString() +
                               QStringLiteral(": its password is not present"));
    return connection.transaction([&] {
        // The user row comes first because the permission rows need its id.
        const QString id = dao::createWithId(connection, companion);
        insertPermissions(connection, id, modules);
        return id;
    });
}

// Updates the user and sets the permissions to exactly the given modules, in one transaction. The
// list is not merged with the stored one: an empty list leaves the user without permissions. A
// present password is stored as given.
void UsersDao::updateUserFromSync(Connection& connection, const UsersCompanion& companion,
                                  const std::vector<BrixoModules>& modules) const {
    connection.transaction([&] {
        // The id selects the row, so without it there is nothing to update.
        if (!companion.id.present())
            throw InvalidDataError(QStringLiteral("Cannot update ") + companion.toString() +
                                   QStringLiteral(": its id is not present"));
        // Only the present columns: the others keep their stored values.
        if (updateRows(connection, companion, QStringLiteral("id = ?"), {companion.id.value()}) == 0)
            throw PlainError(QStringLiteral("User update failed"));
        replaceModules(connection, companion.id.value(), modules);
    });
}

void UsersDao::updateAvatarPath(Connection& connection, const QString& userId,
                                const std::optional<QString>& avatarPath) const {
    // The companion names just these two columns, so the name, role and password keep their
    // values. The count of changed rows is not checked, so an unknown user passes silently.
    updateRows(
        connection,
        UsersCompanion{.avatarPath = avatarPath, .updatedAt = std::optional(QDateTime::currentDateTime())},
        QStringLiteral("id = ?"), {userId});
}

// Deletes all the user's permissions, then inserts the new set. From {a, b} to {b, c}, b is
// removed and written again as a new row. The transaction keeps the gap between the two steps from
// being stored if an insert fails.
void UsersDao::replaceModules(Connection& connection, const QString& userId,
                              const std::vector<BrixoModules>& modules) const {
    connection.transaction([&] {
        connection.execute(QStringLiteral("DELETE FROM permissions WHERE user_id = ?"), {userId});
        insertPermissions(connection, userId, modules);
    });
}

void UsersDao::replaceUserAreas(Connection& connection, const QString& userId,
                                const std::vector<QString>& areaIds) const {
    connection.transaction([&] {
        connection.execute(QStringLiteral("DELETE FROM user_areas WHERE user_id = ?"), {userId});
        // Repeated ids are dropped, so each area is linked once; an empty list removes all the
        // user's links.
        for (const QString& areaId : distinct(areaIds))
            insertRow(connection, UserAreasCompanion::insert(userId, areaId));
    });
}

// Writes a single link and leaves the user's other links in place, unlike replaceUserAreas.
void UsersDao::upsertUserArea(Connection& connection, const UserAreasCompanion& companion) const {
    upsertRow(connection, companion);
}

// Takes the id of the link row, not that of the user or the area; deleteUserAreaLinks is for
// callers who know just that pair.
int UsersDao::deleteUserArea(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, UserAreasTable::info(), id);
}

int UsersDao::deleteUserAreaLinks(Connection& connection, const QString& userId,
                                  const QString& areaId) const {
    connection.execute(QStringLiteral("DELETE FROM user_areas WHERE user_id = ? AND area_id = ?"),
                       {userId, areaId});
    // Reports on the latest statement of this connection, so nothing may run between the delete
    // and this call.
    return connection.changes();
}

// Applies no account or privilege rule itself: requireUserChangeAllowed has to run before it, in
// the same transaction, for those to hold.
int UsersDao::deleteUser(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, UsersTable::info(), id);
}

} // namespace brixo
