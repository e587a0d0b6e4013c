#pragma once

#include "data/daos/app_settings_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/database/database.h"
#include "data/tables/schema_tables.h"

#include <QCoroTask>
#include <QString>
#include <span>

namespace brixo {

class Connection;

// The application's one database: the file "my_database.sqlite" in the given directory, opened on the
// database worker at the first request and brought to the current schema before that request runs. Making
// the object touches no file. A failed open reaches the request as a DatabaseOpenError (already logged).
class AppDatabase {
public:
    static constexpr int schemaVersion = 48;
    static constexpr auto fileName = "my_database.sqlite";

    // busyTimeouts: how long the open waits for a file another process holds (tests shorten it).
    explicit AppDatabase(const QString& directoryPath, BusyTimeouts busyTimeouts = {});

    [[nodiscard]] Database& database() { return m_database; }
    [[nodiscard]] QString filePath() const { return m_database.filePath(); }
    void close() { m_database.close(); }

    [[nodiscard]] static std::span<const TableInfo* const> allTables() { return brixo::allTables(); }

    [[nodiscard]] AppSettingsDao& appSettingsDao() { return m_appSettingsDao; }
    [[nodiscard]] PaymentMethodsDao& paymentMethodsDao() { return m_paymentMethodsDao; }

    // Inserts the default expense categories that are missing.
    QCoro::Task<> seedDefaultExpenseCategories();
    // The same on the worker, inside the caller's transaction (the factory reset).
    static void seedDefaultExpenseCategories(Connection& connection);

private:
    Database m_database;
    AppSettingsDao m_appSettingsDao;
    PaymentMethodsDao m_paymentMethodsDao;
};

} // namespace brixo
