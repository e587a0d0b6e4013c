#pragma once

#include "data/daos/users_dao.h"
#include "data/enums/brixo_modules.h"
#include "data/records/area.h"
#include "data/records/permission.h"
#include "data/records/user.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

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
};

} // namespace brixo
