/*
 * Tells which entity types feed a query's rows, so that a change to one type can be traced to the
 * results it makes stale. One table is the source for everything here: queryDependencies answers
 * from a hash built out of it, and queriesWithDependencies lists the query types it names.
 * QueryCache::put copies the answer into each entry, and QueryCache::invalidate later matches the
 * changed type against that copy. The table is written by hand, so a query that starts to read
 * another entity needs its row changed as well.
 */
#include "network/server/query_dependencies.h"

#include <QHash>

namespace brixo {

namespace {

// Groups query types that share one set of entity types, so the set is written once. Every query
// type in a row depends on every entity type in it, so a query that needs one more type has to
// move to another row. The names are string literals, whose storage lasts for the whole run, so
// plain pointers are enough.
struct DependencyRow {
    std::vector<EntityType> entityTypes;
    std::vector<const char*> queryTypes;
};

using E = EntityType;

// Each list of entity types with the query types whose rows they feed.
const std::vector<DependencyRow>& dependencyRows() {
    // The text after the colon does not decide the dependencies: "watchInventoryValuation:sale" is
    // fed by product and ingredient, not by sale. Related queries can differ too.
    // "sales.transactions" lists sale, saleItem, user and currency, while "watchAll:sale" lists
    // only sale and saleItem, so invalidating user drops cached rows of the first and keeps those
    // of the second. An entity type missing from a row leaves cached results standing after that
    // entity changes, until their life ends; an extra one only costs additional reads.
    static const std::vector<DependencyRow> rows{
        {{E::product, E::area}, {"products.all", "watchAll:product"}},
        {{E::product},
         {"products.byName", "filterByName:product", "getActiveProducts:product",
          "watchActiveProducts:product", "isStockNonNegative:product", "getByCode:product",
          "getById:product"}},
        {{E::product, E::ingredient, E::productIngredient}, {"watchProducts:product"}},
        {{E::product, E::productIngredient}, {"getIngredientsForProduct:product"}},
        {{E::ingredient},
         {"ingredients.all", "watchAll:ingredient", "filterByName:ingredient",
          "isStockNonNegative:ingredient", "getByCode:ingredient", "getById:ingredient"}},
        {{E::sale, E::saleItem, E::user, E::currency},
         {"sales.transactions", "getTransactions:sale", "watchTransactions:sale",
          "watchTransactionsSummary:sale"}},
        {{E::sale, E::saleItem},
         {"watchAll:sale", "watchSalesByDay:sale", "watchSalesByDayByPaymentMethod:sale",
          "watchSalesByWeekday:sale"}},
        {{E::sale, E::saleItem, E::workingTurn}, {"sales.summary", "watchSalesSummary:sale"}},
        {{E::sale, E::saleItem, E::product},
         {"watchTopProducts:sale", "watchProfitByDay:sale", "watchProfitReport:sale", "watchDeadStock:sale"}},
        {{E::product, E::ingredient}, {"watchInventoryValuation:sale"}},
        {{E::sale, E::customer}, {"watchTopCustomers:sale", "watchCustomerStats:sale"}},
        {{E::sale, E::workingTurn, E::paymentMethod}, {"watchZReport:sale"}},
        {{E::sale, E::workingTurn, E::user}, {"watchSalesByTurn:sale"}},
        {{E::sale}, {"watchSalesGrowth:sale", "getSaleById:sale"}},
        {{E::saleItem}, {"getSaleItems:sale", "getAllSaleItems:sale"}},
        {{E::comanda}, {"watchAll:comanda", "getComandaById:comanda", "getById:comanda"}},
        {{E::comanda, E::comandaItem, E::area}, {"comandas.byAreas", "watchComandasByAreas:comanda"}},
        {{E::comanda, E::area},
         {"watchComandasByArea:comanda", "watchActiveComandasByAreas:comanda", "getComandasByArea:comanda"}},
        {{E::comanda, E::comandaItem, E::area, E::product},
         {"getComandasWithItemsByAreas:comanda", "watchComandasWithItemsByAreas:comanda"}},
        {{E::comanda, E::comandaItem, E::product, E::area, E::preSale, E::cartInstance, E::user,
          E::workingTurn},
         {"getComandasHistory:comanda", "watchComandasHistory:comanda"}},
        {{E::comanda, E::comandaItem, E::product}, {"watchComandasWithItemsByPreSale:comanda"}},
        {{E::comanda, E::comandaItem},
         {"getComandasByPreSaleId:comanda", "getComandasByPreSaleAndProduct:comanda"}},
        {{E::comanda, E::workingTurn}, {"getPendingComandasCountByWorkingTurn:comanda"}},
        {{E::comandaItem, E::product}, {"comandaItems.byComanda", "getComandaItemsWithProduct:comanda"}},
        {{E::comandaItem}, {"getComandaItems:comanda"}},
        {{E::area},
         {"areas.all", "watchAllAreas:area", "watchAll:area", "getActiveAreas:area", "getById:area"}},
        {{E::customer},
         {"customers.all", "watchAll:customer", "filterByName:customer", "getCustomerById:customer"}},
        {{E::supplier}, {"suppliers.all", "watchAll:supplier", "filterByName:supplier"}},
        {{E::expense},
         {"expenses.all", "watchAll:expense", "watchAllExpenses:expense", "getByDateRange:expense",
          "watchExpensesByDay:expense"}},
        {{E::expense, E::expenseCategory}, {"watchExpensesByCategory:expense"}},
        {{E::expenseCategory}, {"expenseCategories.all", "watchAll:expenseCategory"}},
        {{E::productCategory},
         {"productCategories.all", "watchAll:productCategory", "getById:productCategory"}},
        {{E::fixedExpense},
         {"fixedExpenses.all", "watchAll:fixedExpense", "watchAllFixedExpenses:fixedExpense"}},
        {{E::currency}, {"currencies.all", "watchAll:currency", "getByCode:currency"}},
        {{E::tax}, {"taxes.all", "watchAll:tax", "getActiveTaxes:tax", "watchActiveTaxes:tax"}},
        {{E::workingTurn},
         {"workingTurns.all", "watchAll:workingTurn", "workingTurns.active", "getOpenTurn:workingTurn",
          "watchOpenTurn:workingTurn"}},
        {{E::workingTurn, E::user}, {"watchWorkingTurns:workingTurn"}},
        {{E::stockMovement},
         {"stockMovements.all", "watchAll:stockMovement", "watchAllMovements:stockMovement",
          "getById:stockMovement"}},
        {{E::merma},
         {"mermas.all", "watchAll:merma", "watchAllMermas:merma", "watchMermasByDay:merma",
          "watchMermasByReason:merma", "getById:merma"}},
        {{E::auditLog},
         {"auditLogs.all", "watchAll:auditLog", "watchAllLogs:auditLog", "getByUser:auditLog",
          "getById:auditLog"}},
        {{E::purchase, E::purchaseItem, E::product},
         {"purchases.all", "watchAll:purchase", "watchAllPurchases:purchase",
          "getPurchaseWithItems:purchase"}},
        {{E::purchaseItem, E::product}, {"getPurchaseItems:purchase"}},
        {{E::saleReturn, E::saleReturnItem, E::product, E::ingredient, E::sale, E::saleItem},
         {"returns.all", "watchAll:saleReturn", "watchAll:return", "watchAllReturns:return"}},
        {{E::saleReturnItem}, {"getReturnItems:return"}},
        {{E::saleReturn}, {"watchReturnsSummary:return"}},
        {{E::appSetting},
         {"appSettings.all", "watchAll:appSetting", "getAllSettings:appSetting", "getSetting:appSetting"}},
        {{E::exchangeRate, E::currency},
         {"exchangeRates.all", "watchAll:exchangeRate", "getByCurrency:exchangeRate",
          "getLatestForCurrency:exchangeRate", "getById:exchangeRate"}},
        {{E::user},
         {"users.withModules", "watchAll:user", "hasUsers:user", "hasAdmin:user", "searchByName:user",
          "getModulesForUser:user", "getById:user"}},
        {{E::user, E::userArea, E::area}, {"getAreasForUser:user"}},
        {{E::cartInstance, E::cartItem, E::product},
         {"cart.active", "getCartInstancesForUser:cart", "watchCartInstancesForUser:cart"}},
        {{E::cartInstance, E::cartItem}, {"getCartInstanceById:cart"}},
        {{E::preSale},
         {"preSales.all", "watchAll:preSale", "getByCartInstanceId:preSale", "getById:preSale"}},
        {{E::productIngredient, E::product, E::ingredient}, {"productIngredients.byProduct"}},
        {{E::userArea, E::area, E::user}, {"userAreas.byUser"}},
    };
    return rows;
}

// Turns the table round, from rows of names to one entry per query type, each with its own copy of
// the row's entity types. insert replaces an existing value, so if a name stood in two rows the
// later row would win and the two sets would not be merged. Keep each name in one row.
QHash<QString, std::vector<EntityType>> dependencyMap() {
    QHash<QString, std::vector<EntityType>> map;
    for (const DependencyRow& row : dependencyRows())
        for (const char* queryType : row.queryTypes)
            map.insert(QString::fromLatin1(queryType), row.entityTypes);
    return map;
}

} // namespace

// The name must match exactly, with its case and any part after the colon. The reference stays
// valid after the call because it points into a static map or to the static empty list, neither of
// which changes once built.
const std::vector<EntityType>& queryDependencies(const QString& queryType) {
    static const QHash<QString, std::vector<EntityType>> map = dependencyMap();
    // One shared empty list lets an unknown query type return a reference too. Callers cannot tell
    // such a type from one listed with no entity types.
    static const std::vector<EntityType> none;
    const auto it = map.constFind(queryType);
    return it == map.constEnd() ? none : *it;
}

// Walks the table and not the hash, so the names come in table order, the same on each call, where
// QHash promises no order. A name listed twice would appear twice here. The list is built afresh
// for each caller.
QStringList queriesWithDependencies() {
    QStringList names;
    for (const DependencyRow& row : dependencyRows())
        for (const char* queryType : row.queryTypes)
            names.push_back(QString::fromLatin1(queryType));
    return names;
}

} // namespace brixo
