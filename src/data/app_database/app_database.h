#pragma once

#include "data/daos/app_settings_dao.h"
#include "data/daos/areas_dao.h"
#include "data/daos/audit_logs_dao.h"
#include "data/daos/cart_dao.h"
#include "data/daos/comandas_dao.h"
#include "data/daos/command_results_dao.h"
#include "data/daos/currencies_dao.h"
#include "data/daos/customers_dao.h"
#include "data/daos/exchange_rates_dao.h"
#include "data/daos/expense_categories_dao.h"
#include "data/daos/expenses_dao.h"
#include "data/daos/fixed_expenses_dao.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/mermas_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/daos/pre_sales_dao.h"
#include "data/daos/product_categories_dao.h"
#include "data/daos/products_dao.h"
#include "data/daos/purchases_dao.h"
#include "data/daos/returns_dao.h"
#include "data/daos/sales_dao.h"
#include "data/daos/stock_movements_dao.h"
#include "data/daos/suppliers_dao.h"
#include "data/daos/sync_logs_dao.h"
#include "data/daos/taxes_dao.h"
#include "data/daos/users_dao.h"
#include "data/daos/working_turns_dao.h"
#include "data/database/database.h"
#include "data/tables/schema_tables.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <atomic>
#include <span>

namespace brixo {

class Connection;

// The application's one database: the file "my_database.sqlite" in the given directory, opened on the
// database worker at the first request and brought to the current schema before that request runs. Making
// the object touches no file. A failed open reaches the request as a DatabaseOpenError (already logged).
class AppDatabase {
public:
    static constexpr int schemaVersion = 49;
    static constexpr auto fileName = "my_database.sqlite";

    // busyTimeouts: how long the open waits for a file another process holds (tests shorten it).
    explicit AppDatabase(const QString& directoryPath, BusyTimeouts busyTimeouts = {});

    [[nodiscard]] Database& database() { return m_database; }
    [[nodiscard]] QString filePath() const { return m_database.filePath(); }
    void close() { m_database.close(); }

    [[nodiscard]] static std::span<const TableInfo* const> allTables() { return brixo::allTables(); }

    [[nodiscard]] AppSettingsDao& appSettingsDao() { return m_appSettingsDao; }
    [[nodiscard]] AreasDao& areasDao() { return m_areasDao; }
    [[nodiscard]] AuditLogsDao& auditLogsDao() { return m_auditLogsDao; }
    [[nodiscard]] CartDao& cartDao() { return m_cartDao; }
    [[nodiscard]] ComandasDao& comandasDao() { return m_comandasDao; }
    [[nodiscard]] CommandResultsDao& commandResultsDao() { return m_commandResultsDao; }
    [[nodiscard]] CurrenciesDao& currenciesDao() { return m_currenciesDao; }
    [[nodiscard]] CustomersDao& customersDao() { return m_customersDao; }
    [[nodiscard]] ExchangeRatesDao& exchangeRatesDao() { return m_exchangeRatesDao; }
    [[nodiscard]] ExpenseCategoriesDao& expenseCategoriesDao() { return m_expenseCategoriesDao; }
    [[nodiscard]] ExpensesDao& expensesDao() { return m_expensesDao; }
    [[nodiscard]] FixedExpensesDao& fixedExpensesDao() { return m_fixedExpensesDao; }
    [[nodiscard]] IngredientsDao& ingredientsDao() { return m_ingredientsDao; }
    [[nodiscard]] MermasDao& mermasDao() { return m_mermasDao; }
    [[nodiscard]] PaymentMethodsDao& paymentMethodsDao() { return m_paymentMethodsDao; }
    [[nodiscard]] PreSalesDao& preSalesDao() { return m_preSalesDao; }
    [[nodiscard]] ProductCategoriesDao& productCategoriesDao() { return m_productCategoriesDao; }
    [[nodiscard]] ProductsDao& productsDao() { return m_productsDao; }
    [[nodiscard]] PurchasesDao& purchasesDao() { return m_purchasesDao; }
    [[nodiscard]] ReturnsDao& returnsDao() { return m_returnsDao; }
    [[nodiscard]] SalesDao& salesDao() { return m_salesDao; }
    [[nodiscard]] StockMovementsDao& stockMovementsDao() { return m_stockMovementsDao; }
    [[nodiscard]] SuppliersDao& suppliersDao() { return m_suppliersDao; }
    [[nodiscard]] SyncLogsDao& syncLogsDao() { return m_syncLogsDao; }
    [[nodiscard]] TaxesDao& taxesDao() { return m_taxesDao; }
    [[nodiscard]] UsersDao& usersDao() { return m_usersDao; }
    [[nodiscard]] WorkingTurnsDao& workingTurnsDao() { return m_workingTurnsDao; }

    // Inserts the default expense categories that are missing.
    QCoro::Task<> seedDefaultExpenseCategories();
    // The same on the worker, inside the caller's transaction (the factory reset).
    static void seedDefaultExpenseCategories(Connection& connection);

    // Whether the file was opened at the current version, so that no upgrade checked it on the way; false
    // until it has been opened.
    [[nodiscard]] bool openedWithoutUpgrade() const { return m_openedWithoutUpgrade.load(); }
    // SQLite's quick check of the open file: what it finds wrong, empty when the file is sound. Reads only.
    [[nodiscard]] QCoro::Task<QStringList> quickCheck();

private:
    std::atomic<bool> m_openedWithoutUpgrade{false};
    Database m_database;
    AppSettingsDao m_appSettingsDao;
    AreasDao m_areasDao;
    AuditLogsDao m_auditLogsDao;
    CartDao m_cartDao;
    ComandasDao m_comandasDao;
    CommandResultsDao m_commandResultsDao;
    CurrenciesDao m_currenciesDao;
    CustomersDao m_customersDao;
    ExchangeRatesDao m_exchangeRatesDao;
    ExpenseCategoriesDao m_expenseCategoriesDao;
    ExpensesDao m_expensesDao;
    FixedExpensesDao m_fixedExpensesDao;
    IngredientsDao m_ingredientsDao;
    MermasDao m_mermasDao;
    PaymentMethodsDao m_paymentMethodsDao;
    PreSalesDao m_preSalesDao;
    ProductCategoriesDao m_productCategoriesDao;
    ProductsDao m_productsDao;
    PurchasesDao m_purchasesDao;
    ReturnsDao m_returnsDao;
    SalesDao m_salesDao;
    StockMovementsDao m_stockMovementsDao;
    SuppliersDao m_suppliersDao;
    SyncLogsDao m_syncLogsDao;
    TaxesDao m_taxesDao;
    UsersDao m_usersDao;
    WorkingTurnsDao m_workingTurnsDao;
};

} // namespace brixo
