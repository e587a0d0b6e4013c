#pragma once

#include "data/daos/app_settings_dao.h"
#include "data/daos/areas_dao.h"
#include "data/daos/cart_dao.h"
#include "data/daos/comandas_dao.h"
#include "data/daos/customers_dao.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/daos/pre_sales_dao.h"
#include "data/daos/product_categories_dao.h"
#include "data/daos/products_dao.h"
#include "data/daos/sales_dao.h"
#include "data/daos/stock_movements_dao.h"
#include "data/daos/suppliers_dao.h"
#include "data/daos/working_turns_dao.h"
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
    [[nodiscard]] AreasDao& areasDao() { return m_areasDao; }
    [[nodiscard]] CartDao& cartDao() { return m_cartDao; }
    [[nodiscard]] ComandasDao& comandasDao() { return m_comandasDao; }
    [[nodiscard]] CustomersDao& customersDao() { return m_customersDao; }
    [[nodiscard]] IngredientsDao& ingredientsDao() { return m_ingredientsDao; }
    [[nodiscard]] PaymentMethodsDao& paymentMethodsDao() { return m_paymentMethodsDao; }
    [[nodiscard]] PreSalesDao& preSalesDao() { return m_preSalesDao; }
    [[nodiscard]] ProductCategoriesDao& productCategoriesDao() { return m_productCategoriesDao; }
    [[nodiscard]] ProductsDao& productsDao() { return m_productsDao; }
    [[nodiscard]] SalesDao& salesDao() { return m_salesDao; }
    [[nodiscard]] StockMovementsDao& stockMovementsDao() { return m_stockMovementsDao; }
    [[nodiscard]] SuppliersDao& suppliersDao() { return m_suppliersDao; }
    [[nodiscard]] WorkingTurnsDao& workingTurnsDao() { return m_workingTurnsDao; }

    // Inserts the default expense categories that are missing.
    QCoro::Task<> seedDefaultExpenseCategories();
    // The same on the worker, inside the caller's transaction (the factory reset).
    static void seedDefaultExpenseCategories(Connection& connection);

private:
    Database m_database;
    AppSettingsDao m_appSettingsDao;
    AreasDao m_areasDao;
    CartDao m_cartDao;
    ComandasDao m_comandasDao;
    CustomersDao m_customersDao;
    IngredientsDao m_ingredientsDao;
    PaymentMethodsDao m_paymentMethodsDao;
    PreSalesDao m_preSalesDao;
    ProductCategoriesDao m_productCategoriesDao;
    ProductsDao m_productsDao;
    SalesDao m_salesDao;
    StockMovementsDao m_stockMovementsDao;
    SuppliersDao m_suppliersDao;
    WorkingTurnsDao m_workingTurnsDao;
};

} // namespace brixo
