#pragma once

#include "data/daos/app_settings_dao.h"
#include "data/daos/audit_logs_dao.h"
#include "data/daos/currencies_dao.h"
#include "data/daos/exchange_rates_dao.h"
#include "data/daos/expense_categories_dao.h"
#include "data/daos/expenses_dao.h"
#include "data/daos/fixed_expenses_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/daos/sync_logs_dao.h"
#include "data/daos/taxes_dao.h"
#include "data/daos/users_dao.h"
#include "data/database/database.h"
#include "data/tables/schema_tables.h"

#include <QCoroTask>
#include <QString>
#include <span>

namespace brixo {

class Connection;

// The application's one database: the file "my_database.sqlite" in the given directory, opened on the
// database worker at the first request and brought to the current schema before that request runs. Making
// the object touches no file.
class AppDatabase {
public:
    static constexpr int schemaVersion = 48;
    static constexpr auto fileName = "my_database.sqlite";

    explicit AppDatabase(const QString& directoryPath);

    [[nodiscard]] Database& database() { return m_database; }
    [[nodiscard]] QString filePath() const { return m_database.filePath(); }
    void close() { m_database.close(); }

    [[nodiscard]] static std::span<const TableInfo* const> allTables() { return brixo::allTables(); }

    [[nodiscard]] AppSettingsDao& appSettingsDao() { return m_appSettingsDao; }
    [[nodiscard]] AuditLogsDao& auditLogsDao() { return m_auditLogsDao; }
    [[nodiscard]] CurrenciesDao& currenciesDao() { return m_currenciesDao; }
    [[nodiscard]] ExchangeRatesDao& exchangeRatesDao() { return m_exchangeRatesDao; }
    [[nodiscard]] ExpenseCategoriesDao& expenseCategoriesDao() { return m_expenseCategoriesDao; }
    [[nodiscard]] ExpensesDao& expensesDao() { return m_expensesDao; }
    [[nodiscard]] FixedExpensesDao& fixedExpensesDao() { return m_fixedExpensesDao; }
    [[nodiscard]] PaymentMethodsDao& paymentMethodsDao() { return m_paymentMethodsDao; }
    [[nodiscard]] SyncLogsDao& syncLogsDao() { return m_syncLogsDao; }
    [[nodiscard]] TaxesDao& taxesDao() { return m_taxesDao; }
    [[nodiscard]] UsersDao& usersDao() { return m_usersDao; }

    // Inserts the default expense categories that are missing.
    QCoro::Task<> seedDefaultExpenseCategories();
    // The same on the worker, inside the caller's transaction (the factory reset).
    static void seedDefaultExpenseCategories(Connection& connection);

private:
    Database m_database;
    AppSettingsDao m_appSettingsDao;
    AuditLogsDao m_auditLogsDao;
    CurrenciesDao m_currenciesDao;
    ExchangeRatesDao m_exchangeRatesDao;
    ExpenseCategoriesDao m_expenseCategoriesDao;
    ExpensesDao m_expensesDao;
    FixedExpensesDao m_fixedExpensesDao;
    PaymentMethodsDao m_paymentMethodsDao;
    SyncLogsDao m_syncLogsDao;
    TaxesDao m_taxesDao;
    UsersDao m_usersDao;
};

} // namespace brixo
