#pragma once

#include "data/repositories/app_setting_repository.h"
#include "data/repositories/audit_log_repository.h"
#include "data/repositories/exchange_rate_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

// A removed setting is reported as an "appSetting" delete, so the other PCs drop it too.
class LocalAppSettingRepository : public AppSettingRepository {
public:
    LocalAppSettingRepository(AppDatabase& database, SyncInterceptor& interceptor);
    WatchStream<QMap<QString, QString>> watchAll() override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    LocalWriter m_writer;
};

// The PC's own settings table written as it is, with no journal entry, command or audit row: where a
// client PC keeps its device-local settings.
class DeviceSettingsRepository : public AppSettingRepository {
public:
    explicit DeviceSettingsRepository(AppDatabase& database);
    WatchStream<QMap<QString, QString>> watchAll() override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    AppDatabase& m_database;
};

class LocalAuditLogRepository : public AuditLogRepository {
public:
    explicit LocalAuditLogRepository(AppDatabase& database);
    QCoro::Task<std::vector<AuditLog>> getAll() override;
    WatchStream<std::vector<AuditLog>> watchAllLogs(AuditLogFilters filters) override;

private:
    AppDatabase& m_database;
};

class LocalExchangeRateRepository : public ExchangeRateRepository {
public:
    explicit LocalExchangeRateRepository(AppDatabase& database);
    QCoro::Task<std::vector<ExchangeRate>> getAll() override;

private:
    AppDatabase& m_database;
};

} // namespace brixo
