/*
 * Stores settings in the local database and reads audit logs and exchange rates from it. Two
 * classes write settings through the same DAO: one goes through LocalWriter, which takes a report
 * along with the change, and the other runs the DAO call alone, so nothing is reported. Watches
 * are streams over DAO queries, while one-time reads run as database tasks.
 */
#include "data/repositories/local_admin_repositories.h"

namespace brixo {

LocalAppSettingRepository::LocalAppSettingRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

WatchStream<QMap<QString, QString>> LocalAppSettingRepository::watchAll() {
    return m_writer.stream(m_writer.database().appSettingsDao().watchAll());
}

QCoro::Task<> LocalAppSettingRepository::set(QString key, QString value) {
    const AppSettingsDao& dao = m_writer.database().appSettingsDao();
    // Capturing by reference holds because this coroutine's frame keeps key and value until the
    // awaited write ends.
    auto change = [&](Connection& c) { dao.set(c, key, value); };
    co_await m_writer.apply(change, m_writer.interceptor().syncAppSetting(key, value));
}

QCoro::Task<> LocalAppSettingRepository::remove(QString key) {
    const AppSettingsDao& dao = m_writer.database().appSettingsDao();
    auto change = [&](Connection& c) { dao.remove(c, key); };
    // A delete is described by its key alone, with no value.
    Capture report =
        routeOperation(capturedOperation(OperationType::delete_, QStringLiteral("appSetting"), key));
    co_await m_writer.apply(change, std::move(report));
}

DeviceSettingsRepository::DeviceSettingsRepository(AppDatabase& database)
    : m_database(database) {}

WatchStream<QMap<QString, QString>> DeviceSettingsRepository::watchAll() {
    return databaseStream(m_database.database(), m_database.appSettingsDao().watchAll());
}

// The writes are made before they are awaited: GCC 12 may destroy a temporary of a co_await twice.
QCoro::Task<> DeviceSettingsRepository::set(QString key, QString value) {
    // The lambda owns copies of key and value; only the DAO is held by reference, so it must
    // outlive the write.
    auto write = [&dao = m_database.appSettingsDao(), key, value](Connection& c) { dao.set(c, key, value); };
    auto writing = m_database.database().run(std::move(write));
    co_await std::move(writing);
}

QCoro::Task<> DeviceSettingsRepository::remove(QString key) {
    auto write = [&dao = m_database.appSettingsDao(), key](Connection& c) { dao.remove(c, key); };
    auto writing = m_database.database().run(std::move(write));
    co_await std::move(writing);
}

LocalAuditLogRepository::LocalAuditLogRepository(AppDatabase& database)
    : m_database(database) {}

QCoro::Task<std::vector<AuditLog>> LocalAuditLogRepository::getAll() {
    // This function is no coroutine and can return before the task ends, so the lambda captures
    // the DAO itself and no local.
    return m_database.database().run([&dao = m_database.auditLogsDao()](Connection& c) {
        return dao.getAllLogs(c, AuditLogsDao::everyEntry);
    });
}

WatchStream<std::vector<AuditLog>> LocalAuditLogRepository::watchAllLogs(AuditLogFilters filters) {
    return databaseStream(m_database.database(), m_database.auditLogsDao().watchAllLogs(filters));
}

LocalExchangeRateRepository::LocalExchangeRateRepository(AppDatabase& database)
    : m_database(database) {}

QCoro::Task<std::vector<ExchangeRate>> LocalExchangeRateRepository::getAll() {
    return m_database.database().run(
        [&dao = m_database.exchangeRatesDao()](Connection& c) { return dao.getAllExchangeRates(c); });
}

} // namespace brixo
