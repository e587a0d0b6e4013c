/*
 * Answers query types of the form "verb:entity" that need a single key, such as "getById:product".
 * tryGenericQuery splits the type, lets the verb choose one of three tables, takes the key from
 * the params and runs the entry stored for the entity. The entries are closures built by byKey and
 * inList, or written out where neither fits, and they turn DAO records into JSON rows. Each table
 * is built on first use and only read afterwards.
 */
#include "data/app_database/app_database.h"
#include "network/server/catalogue_rows.h"
#include "network/server/query_catalogue.h"
#include "network/server/query_params.h"

#include <QStringList>
#include <functional>
#include <unordered_map>

namespace brixo {

namespace {

using Lookup = std::function<QueryRowList(AppDatabase&, Connection&, const QString&)>;
using Lookups = std::unordered_map<std::string, Lookup>;

// The DAO accessor and the read method are kept as member pointers, and std::invoke calls the
// method on the DAO that the accessor returns at lookup time. No database is bound here, so one
// table serves whichever AppDatabase and Connection the caller passes.
template <class Dao, class Method, class F> Lookup byKey(Dao& (AppDatabase::*dao)(), Method read, F toRow) {
    return [dao, read, toRow](AppDatabase& db, Connection& c, const QString& key) {
        return rowOf(std::invoke(read, (db.*dao)(), c, key), toRow);
    };
}

// The lists these entities offer are searched for the id in memory.
template <class Dao, class F, class Read> Lookup inList(Dao& (AppDatabase::*dao)(), Read read, F toRow) {
    // The captures are copies because the closure lives on in a static table after this call
    // returns. The read takes no id, so the cost of a lookup grows with the list it returns.
    return [dao, read, toRow](AppDatabase& db, Connection& c, const QString& id) {
        return rowWithId(std::invoke(read, (db.*dao)(), c), id, toRow);
    };
}

const Lookups& byIdLookups() {
    using A = AppDatabase;
    // "return" and "saleReturn" are two names for the same read, so a change to one entry belongs
    // in the other too.
    static const Lookups lookups{
        {"product", byKey(&A::productsDao, &ProductsDao::getProductById, productRow)},
        {"ingredient", byKey(&A::ingredientsDao, &IngredientsDao::getById, ingredientRow)},
        {"expense", byKey(&A::expensesDao, &ExpensesDao::getExpenseById, expenseToJson)},
        {"expenseCategory",
         byKey(&A::expenseCategoriesDao, &ExpenseCategoriesDao::getCategoryById, expenseCategoryToJson)},
        {"productCategory",
         byKey(&A::productCategoriesDao, &ProductCategoriesDao::getCategoryById, productCategoryToJson)},
        {"fixedExpense",
         byKey(&A::fixedExpensesDao, &FixedExpensesDao::getFixedExpenseById, fixedExpenseToJson)},
        {"currency", byKey(&A::currenciesDao, &CurrenciesDao::getCurrencyById, currencyToJson)},
        {"customer", byKey(&A::customersDao, &CustomersDao::getCustomerById, customerToJson)},
        {"supplier", byKey(&A::suppliersDao, &SuppliersDao::getSupplierById, supplierToJson)},
        {"preSale", byKey(&A::preSalesDao, &PreSalesDao::getPreSaleById, preSaleToJson)},
        {"user", byKey(&A::usersDao, &UsersDao::getUserById, userRow)},
        {"workingTurn",
         [](AppDatabase& db, Connection& c, const QString& id) {
             // The records pair a turn with its user; only the turn is compared and turned into a
             // row, and the first match ends the search.
             for (const WorkingTurnWithUser& turn : db.workingTurnsDao().getWorkingTurns(c))
                 if (turn.workingTurn.id == id)
                     return QueryRowList{workingTurnToJson(turn.workingTurn)};
             // The type is spelled out because the lambda's return type is deduced, and both
             // returns must agree on it.
             return QueryRowList{};
         }},
        {"stockMovement",
         byKey(&A::stockMovementsDao, &StockMovementsDao::getMovementById, stockMovementToJson)},
        {"merma", byKey(&A::mermasDao, &MermasDao::getMermaById, mermaToJson)},
        {"auditLog",
         [](AppDatabase& db, Connection& c, const QString& id) {
             // The id is searched for only among the rows getAllLogs returns when given 100000.
             return rowWithId(db.auditLogsDao().getAllLogs(c, 100000), id, auditLogToJson);
         }},
        {"exchangeRate",
         inList(&A::exchangeRatesDao, &ExchangeRatesDao::getAllExchangeRates, exchangeRateToJson)},
        {"purchase", inList(&A::purchasesDao, &PurchasesDao::getAllPurchases, purchaseToJson)},
        {"sale", byKey(&A::salesDao, &SalesDao::getSaleById, saleToJson)},
        {"comanda", byKey(&A::comandasDao, &ComandasDao::getComandaById, comandaToJson)},
        {"area", byKey(&A::areasDao, &AreasDao::getAreaById, areaToJson)},
        {"return", inList(&A::returnsDao, &ReturnsDao::getAllReturns, saleReturnToJson)},
        {"saleReturn", inList(&A::returnsDao, &ReturnsDao::getAllReturns, saleReturnToJson)},
    };
    return lookups;
}

const Lookups& byCodeLookups() {
    using A = AppDatabase;
    static const Lookups lookups{
        {"product", byKey(&A::productsDao, &ProductsDao::getProductByCode, productRow)},
        {"ingredient", byKey(&A::ingredientsDao, &IngredientsDao::getByCode, ingredientRow)},
        {"currency", byKey(&A::currenciesDao, &CurrenciesDao::getCurrencyByCode, currencyToJson)},
    };
    return lookups;
}

const Lookups& byNameLookups() {
    // Here the key is a search text, so a lookup may return several rows.
    static const Lookups lookups{
        {"ingredient",
         [](AppDatabase& db, Connection& c, const QString& query) {
             return rowsOf(db.ingredientsDao().filterByName(c, query), ingredientRow);
         }},
        {"customer",
         [](AppDatabase& db, Connection& c, const QString& query) {
             return rowsOf(db.customersDao().filterByName(c, query), customerToJson);
         }},
        {"supplier",
         [](AppDatabase& db, Connection& c, const QString& query) {
             QueryRowList rows;
             // Both sides are lowercased, so "LTO" finds "Alto". An empty text is contained in
             // every name and would return all the suppliers read.
             const QString wanted = query.toLower();
             for (const Supplier& supplier : db.suppliersDao().getAllSuppliers(c))
                 if (supplier.name.toLower().contains(wanted))
                     rows.push_back(supplierToJson(supplier));
             return rows;
         }},
    };
    return lookups;
}

} // namespace

std::optional<QueryRowList> tryGenericQuery(AppDatabase& database, Connection& connection,
                                            const QString& queryType, const Json& params) {
    const QStringList parts = queryType.split(QLatin1Char(':'));
    // "products.all" gives one part and "a:b:c" three; both are left to the named queries.
    if (parts.size() != 2)
        return std::nullopt;
    // Each branch that goes on sets both pointers, so the lookup below never dereferences null.
    const Lookups* lookups = nullptr;
    const char* keyName = nullptr;
    if (parts[0] == QLatin1String("getById")) {
        lookups = &byIdLookups();
        keyName = "id";
    } else if (parts[0] == QLatin1String("getByCode")) {
        lookups = &byCodeLookups();
        keyName = "code";
    } else if (parts[0] == QLatin1String("filterByName")) {
        lookups = &byNameLookups();
        keyName = "query";
    } else {
        // "watchAll:product" has two parts but ends here, as its verb has no table.
        return std::nullopt;
    }
    // The key is read first: a key of the wrong kind fails even for an entity served elsewhere.
    const QString key = QueryParams(params).key(keyName);
    const auto lookup = lookups->find(parts[1].toStdString());
    // A known verb may still lack the entity: "filterByName:product" has no entry and goes on to
    // the named queries.
    if (lookup == lookups->end())
        return std::nullopt;
    return lookup->second(database, connection, key);
}

} // namespace brixo
