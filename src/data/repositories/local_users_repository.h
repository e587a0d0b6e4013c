#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/users_repository.h"

namespace brixo {

class SyncInterceptor;

// Users on this PC's database. A create takes the password as typed and stores its hash; an update takes
// the stored form (hashing it only when it is plain text). Every write but a password change is reported in
// the write's transaction with the user as stored.
class LocalUsersRepository final : public UsersRepository {
public:
    LocalUsersRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<User>> getAll() override;
    QCoro::Task<std::optional<User>> getById(QString id) override;
    // Without modules; answers with the new id. A taken name fails with the database's UNIQUE error.
    QCoro::Task<CommandResult> create(User user) override;
    // Leaves the user without modules: callers that keep them set them again.
    QCoro::Task<CommandResult> update(User user) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<std::optional<User>> login(QString name, QString password) override;
    QCoro::Task<bool> verifyPassword(QString userId, QString password) override;
    // Not reported: the password never leaves this PC as a change.
    QCoro::Task<> changePassword(QString userId, QString newPassword) override;
    QCoro::Task<bool> hasAdmin() override;
    QCoro::Task<std::optional<UserWithModules>> getUserWithModules(QString id) override;
    QCoro::Task<std::vector<UserWithModules>> getUsersWithModules() override;
    WatchStream<std::vector<UserWithModules>> watchUsersWithModules() override;
    QCoro::Task<std::vector<Permission>> getModulesForUser(QString id) override;
    QCoro::Task<std::vector<Area>> getAreasForUser(QString id) override;
    // Reported as the user with its stored modules, without an audit entry.
    QCoro::Task<> replaceModules(QString userId, std::vector<BrixoModules> modules) override;
    // Reported as the user's former "userArea" rows deleted and the new ones created, without an audit entry.
    QCoro::Task<> replaceUserAreas(QString userId, std::vector<QString> areaIds) override;
    // Reported as replaceModules is.
    QCoro::Task<> updateAvatarPath(QString userId, std::optional<QString> path) override;
    QCoro::Task<std::vector<UserArea>> getAllUserAreas() override;
    // Reported as create (or update), replaceModules and replaceUserAreas would be, in one transaction.
    QCoro::Task<QString> saveUser(std::optional<UserActor> acting, UserSave save) override;
    QCoro::Task<> deleteUser(std::optional<UserActor> acting, QString userId) override;
    // Not reported, as changePassword.
    QCoro::Task<> setPassword(std::optional<UserActor> acting, QString userId, QString password) override;

private:
    [[nodiscard]] Capture savedUserReport(Connection& connection, const QString& userId, bool isUpdate,
                                          const std::vector<UserArea>& areasBefore) const;
    [[nodiscard]] QCoro::Task<> writeUserFields(QString userId, std::function<void(Connection&)> write);

    AppDatabase& m_database;
    LocalWriter m_writer;
};

} // namespace brixo
