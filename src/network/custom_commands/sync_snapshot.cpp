/*
 * Reads the database out as JSON and serves the journal of changes that goes with it. getAllData
 * turns each table it covers into an array under a fixed key, using the DAOs where they list a
 * table whole and a plain select elsewhere. getConsistentSnapshot pairs that object with the
 * journal position seen by the same read, which gives getEntriesSince a point to carry on from.
 * The three coroutines hand their work to the database as a lambda that receives the connection to
 * use.
 */
#include "network/custom_commands/sync_snapshot.h"

#include "data/app_database/app_database.h"
#include "network/commands/entity_json.h"

namespace brixo {

namespace {

// Starts from an explicit array so that an empty table comes out as [], where a default Json would
// be null. The rows keep the order of the query.
template <class Rows, class Write> Json listOf(const Rows& rows, Write write) {
    Json list = Json::array();
    for (const auto& row : rows)
        list.push_back(write(row));
    return list;
}

// The tables no DAO lists whole, in table order unless told.
template <class Table, class Write>
Json tableOf(Connection& connection, const char* table, Write write, const char* order = "rowid") {
    // Names cannot be bound as SQL parameters, so both are pasted into the text and must be
    // literals from the code. "sales" with "created_at DESC" gives SELECT * FROM sales ORDER BY
    // created_at DESC. The default order needs a table that has a rowid.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(order));
    return listOf(dao::selectRecords<Table>(connection, sql), write);
}

Json usersOf(Connection& connection, const UsersDao& users) {
    return listOf(users.getUsersWithModules(connection), [](const UserWithModules& user) {
        // The user's modules are copied into the QList that userToJson takes, so each user is
        // written together with the modules.
        return userToJson(user.user, QList<BrixoModules>(user.modules.begin(), user.modules.end()));
    });
}

Json settingsOf(Connection& connection, const AppSettingsDao& settings) {
    Json list = Json::array();
    const QMap<QString, QString> all = settings.getAll(connection);
    // QMap iterates in key order, so the settings come out sorted by key. Iterators are used
    // because a range-based for over a QMap yields the values without their keys.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        list.push_back(appSettingToJson(it.key(), it.value()));
    return list;
}

} // namespace

// Runs one query after another, so the tables agree with each other only if the connection stays
// in a single read transaction throughout, as getConsistentSnapshot arranges. The keys are part of
// the format: renaming one changes what readers of the snapshot find.
Json getAllData(Connection& connection, AppDatabase& database) {
    Connection& c = connection;
    AppDatabase& db = database;
    Json tables = Json::object();
    tables["areas"] = listOf(db.areasDao().getAllAreas(c), areaToJson);
    // The lambda supplies the second argument of productToJson, as listOf calls its writer with
    // the row alone; the ingredients below do the same.
    tables["products"] = listOf(db.productsDao().getAllProducts(c),
                                [](const Product& row) { return productToJson(row, true); });
    tables["currencies"] = listOf(db.currenciesDao().getAllCurrencies(c), currencyToJson);
    tables["ingredients"] = listOf(db.ingredientsDao().getAll(c),
                                   [](const Ingredient& row) { return ingredientToJson(row, true); });
    tables["users"] = usersOf(c, db.usersDao());
    // The transaction list's rows in its order, without its user and currency joins and line counts, which
    // a snapshot drops.
    tables["sales"] = tableOf<SalesTable>(c, "sales", saleToJson, "created_at DESC");
    tables["saleItems"] = listOf(db.salesDao().getAllSaleItems(c), saleItemToJson);
    // The DAO returns each turn joined with its user; only the turn itself is written.
    tables["workingTurns"] =
        listOf(db.workingTurnsDao().getWorkingTurns(c),
               [](const WorkingTurnWithUser& turn) { return workingTurnToJson(turn.workingTurn); });
    tables["customers"] = listOf(db.customersDao().getAllCustomers(c), customerToJson);
    tables["suppliers"] = listOf(db.suppliersDao().getAllSuppliers(c), supplierToJson);
    tables["expenses"] = listOf(db.expensesDao().getAllExpenses(c), expenseToJson);
    tables["purchases"] = listOf(db.purchasesDao().getAllPurchases(c), purchaseToJson);
    tables["purchaseItems"] = listOf(db.purchasesDao().getAllPurchaseItems(c), purchaseItemToJson);
    tables["saleReturns"] = listOf(db.returnsDao().getAllReturns(c), saleReturnToJson);
    tables["saleReturnItems"] = listOf(db.returnsDao().getAllReturnItems(c), saleReturnItemToJson);
    tables["stockMovements"] = listOf(db.stockMovementsDao().getAllMovements(c), stockMovementToJson);
    tables["mermas"] = listOf(db.mermasDao().getAllMermas(c), mermaToJson);
    tables["appSettings"] = settingsOf(c, db.appSettingsDao());
    tables["comandas"] = listOf(db.comandasDao().getAllComandas(c), comandaToJson);
    tables["comandaItems"] = tableOf<ComandaItemsTable>(c, "comanda_items", comandaItemToJson);
    tables["preSales"] = tableOf<PreSalesTable>(c, "pre_sales", preSaleToJson);
    tables["cartInstances"] = tableOf<CartInstancesTable>(c, "cart_instances", cartInstanceToJson);
    tables["cartItems"] = tableOf<CartItemsTable>(c, "cart_items", cartItemToJson);
    tables["productIngredients"] =
        tableOf<ProductIngredientsTable>(c, "product_ingredients", productIngredientToJson);
    tables["userAreas"] = tableOf<UserAreasTable>(c, "user_areas", userAreaToJson);
    // The one table read with a limit, so the snapshot may hold fewer log rows than are stored.
    tables["auditLogs"] = listOf(db.auditLogsDao().getAllLogs(c, snapshotAuditLimit), auditLogToJson);
    tables["exchangeRates"] = listOf(db.exchangeRatesDao().getAllExchangeRates(c), exchangeRateToJson);
    tables["expenseCategories"] =
        listOf(db.expenseCategoriesDao().getAllCategories(c), expenseCategoryToJson);
    tables["productCategories"] =
        listOf(db.productCategoriesDao().getAllCategories(c), productCategoryToJson);
    tables["fixedExpenses"] = listOf(db.fixedExpensesDao().getAllFixedExpenses(c), fixedExpenseToJson);
    tables["taxes"] = listOf(db.taxesDao().getAllTaxes(c), taxToJson);
    tables["paymentMethods"] = listOf(db.paymentMethodsDao().getAllPaymentMethods(c), paymentMethodToJson);
    return tables;
}

QCoro::Task<ConsistentSnapshot> getConsistentSnapshot(AppDatabase& database) {
    // A full read takes seconds on a year of trading; on a reader it holds up no write, and its one read
    // transaction still sees the rows and the journal position of the same commit.
    auto read = [&database](Connection& connection) {
        ConsistentSnapshot snapshot;
        snapshot.tables = getAllData(connection, database);
        // Must use the same connection as the tables. If entry 41 is committed while the tables
        // are being read, lastSeq stays at 40 and the tables lack that change too, so asking for
        // entries since 40 brings it in. A position read separately could be 41 and the change
        // would be missed.
        snapshot.lastSeq = database.syncLogsDao().getLastSeq(connection);
        return snapshot;
    };
    // The lambda holds a reference to the database, which therefore has to outlive the awaited
    // read.
    ConsistentSnapshot snapshot = co_await database.database().read(std::move(read));
    co_return snapshot;
}

QCoro::Task<std::vector<SyncLog>> getEntriesSince(AppDatabase& database, qint64 seq) {
    // seq is captured by value, so the lambda carries its own copy; the database is captured by
    // reference and must live until the task ends.
    auto read = [&database, seq](Connection& connection) {
        return database.syncLogsDao().getEntriesSince(connection, seq);
    };
    std::vector<SyncLog> entries = co_await database.database().run(std::move(read));
    co_return entries;
}

// Gives the journal position alone, without the cost of a full snapshot. By the time the caller
// has it, later entries may exist, so it is not tied to any table data read separately.
QCoro::Task<qint64> getLastSeq(AppDatabase& database) {
    auto read = [&database](Connection& connection) { return database.syncLogsDao().getLastSeq(connection); };
    const qint64 seq = co_await database.database().run(std::move(read));
    co_return seq;
}

} // namespace brixo
