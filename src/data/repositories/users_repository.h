#pragma once

#include "data/daos/user_change_rules.h"
#include "data/daos/users_dao.h"
#include "data/enums/brixo_modules.h"
#include "data/records/area.h"
#include "data/records/permission.h"
#include "data/records/user.h"
#include "data/records/user_area.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// One user's whole save. Without an id a create: the password as typed, the areas only when there are
// some. With one an update of name and role (the stored password stays) that replaces modules and areas.
struct UserSave {
    std::optional<QString> id;
    QString name;
    QString password;
    UserRole role = UserRole::cashier;
    std::vector<BrixoModules> modules;
    std::vector<QString> areaIds;
};

// Users with their modules and areas. A record given to create carries the password as typed; one given
// to update the stored form read from the database.
class UsersRepository : public ReadOnlyRepository<User>, public WriteRepository<User> {
public:
    // The user whose name (exactly) and password match, or none.
    [[nodiscard]] virtual QCoro::Task<std::optional<User>> login(QString name, QString password) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> verifyPassword(QString userId, QString password) = 0;
    // Stores the new password hashed.
    [[nodiscard]] virtual QCoro::Task<> changePassword(QString userId, QString newPassword) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> hasAdmin() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<UserWithModules>> getUserWithModules(QString userId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<UserWithModules>> getUsersWithModules() = 0;
    [[nodiscard]] virtual WatchStream<std::vector<UserWithModules>> watchUsersWithModules() = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<Permission>> getModulesForUser(QString userId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<Area>> getAreasForUser(QString userId) = 0;
    // The user's modules (areas) become exactly these, each once.
    [[nodiscard]] virtual QCoro::Task<> replaceModules(QString userId, std::vector<BrixoModules> modules) = 0;
    [[nodiscard]] virtual QCoro::Task<> replaceUserAreas(QString userId, std::vector<QString> areaIds) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateAvatarPath(QString userId, std::optional<QString> path) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<UserArea>> getAllUserAreas() = 0;

    // The administration writes: each runs the rules of user_change_rules.h for the acting user inside the
    // transaction of its writes, and a refusal throws UserChangeRefused with nothing written. A client's
    // server runs them for the connection's user. saveUser answers the user's id.
    [[nodiscard]] virtual QCoro::Task<QString> saveUser(std::optional<UserActor> acting, UserSave save) = 0;
    [[nodiscard]] virtual QCoro::Task<> deleteUser(std::optional<UserActor> acting, QString userId) = 0;
    // Stores the password hashed, exactly as given.
    [[nodiscard]] virtual QCoro::Task<> setPassword(std::optional<UserActor> acting, QString userId,
                                                    QString password) = 0;
};

} // namespace brixo
