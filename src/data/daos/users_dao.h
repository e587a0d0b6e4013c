#pragma once

#include "data/daos/dao_support.h"
#include "data/enums/brixo_modules.h"
#include "data/records/area.h"
#include "data/records/permission.h"
#include "data/records/user.h"
#include "data/records/user_area.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class Database;

// A user and the modules its permission rows grant, in their stored order.
struct UserWithModules {
    User user;
    std::vector<BrixoModules> modules;

    friend bool operator==(const UserWithModules&, const UserWithModules&) = default;
};

// Users, their modules (permissions) and their preparation areas.
// The connection functions run on the database worker and take passwords in stored form only. Hashing and
// checking a typed password cost about 25 ms each, so the asynchronous functions do it on a pool thread of
// their own, never on the worker (where it would hold every other query) nor on the calling loop.
class UsersDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<User> getUsers(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<User>> watchUsers() const;
    [[nodiscard]] std::optional<User> getUserById(Connection& connection, const QString& id) const;
    // Exact, case-sensitive name.
    [[nodiscard]] std::optional<User> getUserByName(Connection& connection, const QString& name) const;
    [[nodiscard]] std::vector<User> searchByName(Connection& connection, const QString& query) const;
    [[nodiscard]] bool hasAdmin(Connection& connection) const;
    [[nodiscard]] bool hasUsers(Connection& connection) const;
    [[nodiscard]] std::vector<Permission> getModulesForUser(Connection& connection,
                                                            const QString& userId) const;
    [[nodiscard]] std::vector<Area> getAreasForUser(Connection& connection, const QString& userId) const;
    [[nodiscard]] std::vector<UserWithModules> getUsersWithModules(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<UserWithModules>> watchUsersWithModules() const;
    [[nodiscard]] std::optional<UserWithModules> getUserWithModules(Connection& connection,
                                                                    const QString& id) const;

    // The user whose name and password match, with `password` emptied; none otherwise. A match on the
    // older "sha256:" form stores the current form of the password in its place.
    [[nodiscard]] QCoro::Task<std::optional<User>> login(Database& database, QString name,
                                                         QString password) const;
    [[nodiscard]] QCoro::Task<bool> verifyPassword(Database& database, QString userId,
                                                   QString password) const;
    // The companion's password is plain text; it is stored hashed.
    [[nodiscard]] QCoro::Task<QString> createUser(Database& database, UsersCompanion companion,
                                                  std::vector<BrixoModules> modules) const;
    // A plain-text password is stored hashed, a stored form unchanged. Leaves the user without modules.
    [[nodiscard]] QCoro::Task<> updateUser(Database& database, UsersCompanion companion) const;
    [[nodiscard]] QCoro::Task<> changePassword(Database& database, QString userId, QString newPassword) const;

    // The password is stored as received (a stored form).
    QString createUserFromSync(Connection& connection, UsersCompanion companion,
                               const std::vector<BrixoModules>& modules) const;
    // Writes the present columns and replaces the modules; "User update failed" when no user has the id.
    void updateUserFromSync(Connection& connection, const UsersCompanion& companion,
                            const std::vector<BrixoModules>& modules) const;
    void updateAvatarPath(Connection& connection, const QString& userId,
                          const std::optional<QString>& avatarPath) const;
    void replaceModules(Connection& connection, const QString& userId,
                        const std::vector<BrixoModules>& modules) const;
    void replaceUserAreas(Connection& connection, const QString& userId,
                          const std::vector<QString>& areaIds) const;
    // One user-area link by its id: inserted, or its user and area set on the stored link.
    void upsertUserArea(Connection& connection, const UserAreasCompanion& companion) const;
    int deleteUserArea(Connection& connection, const QString& id) const;
    // Every link of the user to the area.
    int deleteUserAreaLinks(Connection& connection, const QString& userId, const QString& areaId) const;
    int deleteUser(Connection& connection, const QString& id) const;
};

} // namespace brixo
