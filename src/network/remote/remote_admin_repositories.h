#pragma once

#include "data/repositories/app_setting_repository.h"
#include "data/repositories/audit_log_repository.h"
#include "data/repositories/exchange_rate_repository.h"
#include "data/repositories/users_repository.h"
#include "network/remote/base_remote_repository.h"

namespace brixo {

// Users, settings, the audit log and exchange rates of a client PC.

// The server compares passwords and runs the user administration rules for the connection's user, so
// the acting user of the administration writes is not sent.
class RemoteUsersRepository final : public BaseRemoteRepository<User, UsersRepository> {
public:
    explicit RemoteUsersRepository(RemoteContext context);

    QCoro::Task<std::optional<User>> login(QString name, QString password) override;
    QCoro::Task<bool> verifyPassword(QString userId, QString password) override;
    QCoro::Task<> changePassword(QString userId, QString newPassword) override;
    QCoro::Task<bool> hasAdmin() override;
    QCoro::Task<std::optional<UserWithModules>> getUserWithModules(QString userId) override;
    QCoro::Task<std::vector<UserWithModules>> getUsersWithModules() override;
    WatchStream<std::vector<UserWithModules>> watchUsersWithModules() override;
    QCoro::Task<std::vector<Permission>> getModulesForUser(QString userId) override;
    QCoro::Task<std::vector<Area>> getAreasForUser(QString userId) override;
    QCoro::Task<> replaceModules(QString userId, std::vector<BrixoModules> modules) override;
    QCoro::Task<> replaceUserAreas(QString userId, std::vector<QString> areaIds) override;
    QCoro::Task<> updateAvatarPath(QString userId, std::optional<QString> path) override;
    QCoro::Task<std::vector<UserArea>> getAllUserAreas() override;
    QCoro::Task<QString> saveUser(std::optional<UserActor> acting, UserSave save) override;
    QCoro::Task<> deleteUser(std::optional<UserActor> acting, QString userId) override;
    QCoro::Task<> setPassword(std::optional<UserActor> acting, QString userId, QString password) override;

private:
    [[nodiscard]] QCoro::Task<> userCommand(const char* action, QString userId, Json data);
};

// Settings live on the server, except the PC's own: the device-local keys are read from and written to
// this PC's table, and their values join the server's map.
class RemoteAppSettingRepository final : public AppSettingRepository {
public:
    RemoteAppSettingRepository(RemoteContext context, std::shared_ptr<AppSettingRepository> local);

    WatchStream<QMap<QString, QString>> watchAll() override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // "themeMode", "locale", "autoUpdateEnabled" and "ticketConfig".
    [[nodiscard]] static bool isDeviceLocal(const QString& key);

private:
    RemoteContext m_remote;
    std::shared_ptr<AppSettingRepository> m_local;
};

class RemoteAuditLogRepository final : public AuditLogRepository {
public:
    explicit RemoteAuditLogRepository(RemoteContext context);

    QCoro::Task<std::vector<AuditLog>> getAll() override;
    WatchStream<std::vector<AuditLog>> watchAllLogs(AuditLogFilters filters) override;

private:
    RemoteContext m_remote;
};

class RemoteExchangeRateRepository final : public ExchangeRateRepository {
public:
    explicit RemoteExchangeRateRepository(RemoteContext context);

    QCoro::Task<std::vector<ExchangeRate>> getAll() override;

private:
    RemoteContext m_remote;
};

namespace remote {
// A later row of a key replaces the earlier value; a null value is the empty text.
[[nodiscard]] QMap<QString, QString> readSettings(const QueryRows& rows);
} // namespace remote

} // namespace brixo
