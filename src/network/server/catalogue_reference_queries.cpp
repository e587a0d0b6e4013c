/*
 * Answers named read requests about people, money and stock by calling a DAO and turning its
 * records into JSON rows. Three tables pair lists of query names with small readers, and
 * addReferenceQueries hands the tables to addNamedQueries, which enters them in the caller's
 * reader map. A reader gets the database, a connection and the request parameters; lists go
 * through rowsOf, lookups of a single record through rowOf. The readers hold no state of their
 * own, so what they need must arrive through those three arguments. Two readers differ in that
 * they hold back the settings that belong to a single PC.
 */
#include "data/app_database/app_database.h"
#include "network/server/catalogue_rows.h"
#include "network/server/query_params.h"

#include <QStringList>

namespace brixo {

namespace {

using P = const QueryParams&;

// Each PC keeps its own value of these; the server never answers them.
bool isPerPcSetting(const QString& key) {
    // The list is built on the first call and then reused. Both settings readers consult it, so a
    // key added here disappears from the full list and from the single lookup together.
    static const QStringList keys{QStringLiteral("themeMode"), QStringLiteral("locale"),
                                  QStringLiteral("autoUpdateEnabled"), QStringLiteral("ticketConfig")};
    // The match is exact and case-sensitive: "locale" is held back, while "Locale" would be
    // answered like an ordinary setting.
    return keys.contains(key);
}

// The modules are copied through their iterators because userToJson is given a QList here,
// whatever container the record uses. A user without modules yields an empty list, which is also
// what userRow passes.
Json userWithModulesRow(const UserWithModules& user) {
    return userToJson(user.user, QList<BrixoModules>(user.modules.begin(), user.modules.end()));
}

// The module is written as the text from toName, not as a number, so changing those names changes
// what clients receive.
Json userModuleRow(const Permission& permission) {
    return {{"id", permission.id.toStdString()},
            {"userId", permission.userId.toStdString()},
            {"module", toName(permission.module).toStdString()}};
}

// Turn and user sit under separate keys, so fields with the same name in both, such as an id,
// cannot overwrite each other. The user goes through userRow and therefore comes without modules.
Json turnWithUserRow(const WorkingTurnWithUser& turn) {
    return {{"workingTurn", workingTurnToJson(turn.workingTurn)}, {"user", userRow(turn.user)}};
}

// Unlike turnWithUserRow, this keeps the purchase's own fields at the top level and adds "items"
// beside them. An "items" field written by purchaseToJson would be replaced.
Json purchaseWithItemsRow(const PurchaseWithItems& purchase) {
    Json row = purchaseToJson(purchase.purchase);
    // Starting from an explicit array makes a purchase without items answer with [], where a
    // default Json would be null.
    Json items = Json::array();
    for (const PurchaseItem& item : purchase.items)
        items.push_back(purchaseItemToJson(item));
    row["items"] = std::move(items);
    return row;
}

// Drops the user from the joined record, so "workingTurns.all" rows have the same flat shape as
// the row for the open turn.
Json workingTurnRow(const WorkingTurnWithUser& turn) {
    return workingTurnToJson(turn.workingTurn);
}

// The table is a function-local static: built once on first use and valid until the program ends,
// which is why a reference can be returned. The lambdas must stay without captures, because
// QueryReader is a plain function pointer and a capturing lambda would not convert to it.
const std::vector<NamedQuery>& peopleQueries() {
    static const std::vector<NamedQuery> queries{
        {{"areas.all", "watchAllAreas:area", "watchAll:area"},
         [](AppDatabase& db, Connection& c, P) { return rowsOf(db.areasDao().getAllAreas(c), areaToJson); }},
        {{"getActiveAreas:area"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.areasDao().getActiveAreas(c), areaToJson);
         }},
        {{"users.withModules", "watchAll:user"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.usersDao().getUsersWithModules(c), userWithModulesRow);
         }},
        {{"searchByName:user"},
         [](AppDatabase& db, Connection& c, P p) {
             // Rows come from userRow, which passes an empty module list. They say nothing about
             // the permissions of the users found; getModulesForUser or the list with modules has
             // to be asked for those.
             return rowsOf(db.usersDao().searchByName(c, p.key("query")), userRow);
         }},
        {{"getModulesForUser:user"},
         [](AppDatabase& db, Connection& c, P p) {
             // The rows are permission records, one per user and module, so "id" is the
             // permission's id and not the user's.
             return rowsOf(db.usersDao().getModulesForUser(c, p.key("userId")), userModuleRow);
         }},
        {{"getAreasForUser:user", "userAreas.byUser"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.usersDao().getAreasForUser(c, p.key("userId")), areaToJson);
         }},
        {{"appSettings.all", "watchAll:appSetting", "getAllSettings:appSetting"},
         [](AppDatabase& db, Connection& c, P) {
             QueryRowList rows;
             // The map is kept in a local so that cbegin and cend below refer to the same object.
             // QMap iterates in key order, so the rows come out sorted by setting key.
             const QMap<QString, QString> all = db.appSettingsDao().getAll(c);
             for (auto it = all.cbegin(); it != all.cend(); ++it)
                 if (!isPerPcSetting(it.key()))
                     rows.push_back(appSettingToJson(it.key(), it.value()));
             return rows;
         }},
        {{"getSetting:appSetting"},
         [](AppDatabase& db, Connection& c, P p) {
             const QString key = p.key("key");
             // The check comes before the read, so a per-PC key is refused without touching the
             // database. Asking for "themeMode" gives an empty list even if a value is stored, the
             // same answer as for a key that does not exist.
             if (isPerPcSetting(key))
                 return QueryRowList{};
             const std::optional<QString> value = db.appSettingsDao().get(c, key);
             // The test is for presence, not content: a setting stored as an empty string still
             // gives one row.
             return value ? QueryRowList{appSettingToJson(key, *value)} : QueryRowList{};
         }},
        {{"customers.all", "watchAll:customer"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.customersDao().getAllCustomers(c), customerToJson);
         }},
        {{"getCustomerById:customer"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.customersDao().getCustomerById(c, p.key("id")), customerToJson);
         }},
        {{"suppliers.all", "watchAll:supplier"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.suppliersDao().getAllSuppliers(c), supplierToJson);
         }},
    };
    return queries;
}

// Plain lists share one reader between their ".all" name and their "watchAll:" name, so both
// answer identically. Variants that take filters have entries of their own, because they read
// request parameters.
const std::vector<NamedQuery>& moneyQueries() {
    static const std::vector<NamedQuery> queries{
        {{"expenses.all", "watchAll:expense"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.expensesDao().getAllExpenses(c), expenseToJson);
         }},
        {{"watchAllExpenses:expense"},
         [](AppDatabase& db, Connection& c, P p) {
             ExpenseFilters filters;
             // A date is optional, so a missing or unset bound is passed on as an empty value and
             // the DAO decides what an open end means.
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.category = p.filter("category");
             filters.userId = p.filter("userId");
             filters.searchQuery = p.filter("searchQuery");
             // Two calls in a row: watchAllExpenses builds a reading function from the filters,
             // and calling that with the connection runs it. The reader returns this one result
             // and subscribes to nothing. Other watch methods in these tables are used the same
             // way.
             return rowsOf(db.expensesDao().watchAllExpenses(filters)(c), expenseToJson);
         }},
        {{"getByDateRange:expense"},
         [](AppDatabase& db, Connection& c, P p) {
             const std::optional<QDateTime> start = p.date("start");
             const std::optional<QDateTime> end = p.date("end");
             // Both bounds are required here, unlike in watchAllExpenses. A request with "start"
             // but no "end" gets an empty list without a database read, and the dereferences below
             // rely on this check. The parameters are named "start" and "end", not "startDate" and
             // "endDate".
             if (!start || !end)
                 return QueryRowList{};
             return rowsOf(db.expensesDao().getExpensesByDateRange(c, *start, *end), expenseToJson);
         }},
        {{"expenseCategories.all", "watchAll:expenseCategory"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.expenseCategoriesDao().getAllCategories(c), expenseCategoryToJson);
         }},
        {{"productCategories.all", "watchAll:productCategory"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.productCategoriesDao().getAllCategories(c), productCategoryToJson);
         }},
        {{"fixedExpenses.all", "watchAll:fixedExpense"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.fixedExpensesDao().getAllFixedExpenses(c), fixedExpenseToJson);
         }},
        {{"watchAllFixedExpenses:fixedExpense"},
         [](AppDatabase& db, Connection& c, P p) {
             FixedExpenseFilters filters;
             filters.active = p.flag("active");
             filters.category = p.filter("category");
             filters.searchQuery = p.filter("searchQuery");
             return rowsOf(db.fixedExpensesDao().watchAllFixedExpenses(filters)(c), fixedExpenseToJson);
         }},
        {{"taxes.all", "watchAll:tax"},
         [](AppDatabase& db, Connection& c, P) { return rowsOf(db.taxesDao().getAllTaxes(c), taxToJson); }},
        {{"getActiveTaxes:tax", "watchActiveTaxes:tax"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.taxesDao().getActiveTaxes(c), taxToJson);
         }},
        {{"getById:tax"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.taxesDao().getTaxById(c, p.key("id")), taxToJson);
         }},
        {{"currencies.all", "watchAll:currency"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.currenciesDao().getAllCurrencies(c), currencyToJson);
         }},
        {{"exchangeRates.all", "watchAll:exchangeRate"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.exchangeRatesDao().getAllExchangeRates(c), exchangeRateToJson);
         }},
        {{"getByCurrency:exchangeRate"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.exchangeRatesDao().watchByCurrency(p.key("currencyId"))(c), exchangeRateToJson);
         }},
        {{"getLatestForCurrency:exchangeRate"},
         [](AppDatabase& db, Connection& c, P p) {
             // Gives at most one row; a currency without any rate produces an empty list, not a
             // row of nulls.
             return rowOf(db.exchangeRatesDao().getLatestRateForCurrency(c, p.key("currencyId")),
                          exchangeRateToJson);
         }},
    };
    return queries;
}

const std::vector<NamedQuery>& stockQueries() {
    static const std::vector<NamedQuery> queries{
        {{"workingTurns.all", "watchAll:workingTurn"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.workingTurnsDao().getWorkingTurns(c), workingTurnRow);
         }},
        {{"workingTurns.active", "getOpenTurn:workingTurn", "watchOpenTurn:workingTurn"},
         [](AppDatabase& db, Connection& c, P) {
             // When no turn is open the answer is an empty list, so clients detect a closed till
             // by the missing row.
             return rowOf(db.workingTurnsDao().getOpenWorkingTurn(c), workingTurnToJson);
         }},
        {{"watchWorkingTurns:workingTurn"},
         [](AppDatabase& db, Connection& c, P p) {
             WorkingTurnFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.isOpen = p.flag("isOpen");
             filters.searchQuery = p.filter("searchQuery");
             // Rows here nest "workingTurn" and "user", while "workingTurns.all" sends the turn's
             // fields flat. Clients of the two queries must read different shapes.
             return rowsOf(db.workingTurnsDao().watchWorkingTurns(filters)(c), turnWithUserRow);
         }},
        {{"stockMovements.all", "watchAll:stockMovement"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.stockMovementsDao().getAllMovements(c), stockMovementToJson);
         }},
        {{"watchAllMovements:stockMovement"},
         [](AppDatabase& db, Connection& c, P p) {
             StockMovementFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.movementType = p.enumeration<MovementType>("movementType");
             return rowsOf(db.stockMovementsDao().watchAllMovements(filters)(c), stockMovementToJson);
         }},
        {{"mermas.all", "watchAll:merma"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.mermasDao().getAllMermas(c), mermaToJson);
         }},
        {{"watchAllMermas:merma"},
         [](AppDatabase& db, Connection& c, P p) {
             MermaFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.reason = p.enumeration<MermaReason>("reason");
             filters.entityType = p.enumeration<StockEntityType>("entityType");
             filters.searchQuery = p.filter("searchQuery");
             return rowsOf(db.mermasDao().watchAllMermas(filters)(c), mermaToJson);
         }},
        {{"purchases.all", "watchAll:purchase"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.purchasesDao().getAllPurchases(c), purchaseToJson);
         }},
        {{"watchAllPurchases:purchase"},
         [](AppDatabase& db, Connection& c, P p) {
             PurchaseFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.userId = p.filter("userId");
             filters.searchQuery = p.filter("searchQuery");
             return rowsOf(db.purchasesDao().watchAllPurchases(filters)(c), purchaseToJson);
         }},
        {{"getPurchaseItems:purchase"},
         [](AppDatabase& db, Connection& c, P p) {
             // An empty list here can mean a purchase without items as well as an unknown id.
             // getPurchaseWithItems tells them apart: one row with "items": [] for the first, no
             // row for the second.
             return rowsOf(db.purchasesDao().getPurchaseItems(c, p.key("purchaseId")), purchaseItemToJson);
         }},
        {{"getPurchaseWithItems:purchase"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.purchasesDao().getPurchaseWithItems(c, p.key("id")), purchaseWithItemsRow);
         }},
        {{"returns.all", "watchAll:saleReturn", "watchAll:return"},
         [](AppDatabase& db, Connection& c, P) {
             // Names are matched as whole strings, so "saleReturn" and "return" both need their
             // own entry to reach the same list.
             return rowsOf(db.returnsDao().getAllReturns(c), saleReturnToJson);
         }},
        {{"watchAllReturns:return"},
         [](AppDatabase& db, Connection& c, P p) {
             ReturnFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.reason = p.enumeration<ReturnReason>("reason");
             filters.userId = p.filter("userId");
             filters.searchQuery = p.filter("searchQuery");
             return rowsOf(db.returnsDao().watchAllReturns(filters)(c), saleReturnToJson);
         }},
        {{"getReturnItems:return"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.returnsDao().getReturnItems(c, p.key("returnId")), saleReturnItemToJson);
         }},
        {{"auditLogs.all", "watchAll:auditLog"},
         [](AppDatabase& db, Connection& c, P p) {
             // The DAO is given a row limit, so this list can be shorter than the log. The three
             // audit log readers pass the same 100 to p.limit; change them together to keep their
             // answers comparable.
             return rowsOf(db.auditLogsDao().getAllLogs(c, p.limit(100)), auditLogToJson);
         }},
        {{"watchAllLogs:auditLog"},
         [](AppDatabase& db, Connection& c, P p) {
             AuditLogFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.action = p.enumeration<AuditAction>("action");
             filters.userId = p.filter("userId");
             filters.searchQuery = p.filter("searchQuery");
             filters.limit = p.limit(100);
             return rowsOf(db.auditLogsDao().watchAllLogs(filters)(c), auditLogToJson);
         }},
        {{"getByUser:auditLog"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.auditLogsDao().getLogsByUser(c, p.key("userId"), p.limit(100)), auditLogToJson);
         }},
    };
    return queries;
}

} // namespace

// The map holds one reader per name, so a new name must not repeat one from another table,
// including those of the trade and report catalogues when they fill the same map.
void addReferenceQueries(QueryReaders& readers) {
    addNamedQueries(readers, peopleQueries());
    addNamedQueries(readers, moneyQueries());
    addNamedQueries(readers, stockQueries());
}

} // namespace brixo
