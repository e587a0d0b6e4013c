/*
 * Answers read requests about products, ingredients, sales, comandas, carts and pre-sales. The row
 * functions at the top turn joined records into nested JSON, and four tables tie query names to
 * readers that call a DAO and pass its result through such a function. The same entity can come in
 * several shapes, bare or with its lines and related records, so the choice of row function is
 * part of what a query name promises. transactionFilters is visible outside, since the report
 * readers build their filters with it too. addTradeQueries registers the four tables.
 */
#include "data/app_database/app_database.h"
#include "network/server/catalogue_rows.h"
#include "network/server/query_params.h"

namespace brixo {

namespace {

using P = const QueryParams&;

// Keeps the key of a missing related record and gives it a null value, whereas rowOf leaves out
// the whole row. A sale without a known user is therefore still listed, with "user": null.
template <class T, class F> Json nullOr(const std::optional<T>& record, F toJson) {
    return record ? toJson(*record) : Json();
}

// The product's own fields stay at the top level and "ingredients" is added beside them, as an
// empty array when the product has none.
Json recipeRow(const ProductWithIngredients& product) {
    Json row = productRow(product.product);
    Json ingredients = Json::array();
    // The binding is by const reference, so the ingredient records are not copied while the list
    // is built.
    for (const auto& [ingredient, quantity] : product.ingredients)
        ingredients.push_back({{"ingredient", ingredientRow(ingredient)}, {"quantity", quantity}});
    row["ingredients"] = std::move(ingredients);
    return row;
}

// User and currency may be absent and become null; the sale and the item count are present in
// every row.
Json transactionRow(const TransactionItem& item) {
    return {{"sale", saleToJson(item.sale)},
            {"user", nullOr(item.user, userRow)},
            {"currency", nullOr(item.currency, currencyToJson)},
            {"itemCount", item.itemCount}};
}

// The record is a pair: first is the comanda's line, second the product it refers to. The nested
// comanda rows reuse this function, so a line looks the same there and in
// getComandaItemsWithProduct.
Json itemWithProduct(const ComandaItemWithProduct& line) {
    return {{"item", comandaItemToJson(line.first)}, {"product", productRow(line.second)}};
}

Json itemsWithProducts(const std::vector<ComandaItemWithProduct>& items) {
    Json list = Json::array();
    for (const ComandaItemWithProduct& line : items)
        list.push_back(itemWithProduct(line));
    return list;
}

Json comandaWithItemsRow(const ComandaWithItems& comanda) {
    return {{"comanda", comandaToJson(comanda.comanda)}, {"items", itemsWithProducts(comanda.items)}};
}

// Extends the row with items by area, cart, user and turn. These four are optional, so a comanda
// stays in the history when one of them cannot be found.
Json comandaHistoryRow(const ComandaHistoryEntry& entry) {
    return {{"comanda", comandaToJson(entry.comanda)},
            {"area", nullOr(entry.area, areaToJson)},
            {"items", itemsWithProducts(entry.items)},
            {"cartInstance", nullOr(entry.cartInstance, cartInstanceToJson)},
            {"user", nullOr(entry.user, userRow)},
            {"workingTurn", nullOr(entry.workingTurn, workingTurnToJson)}};
}

// Lines use the same "item" and "product" keys as comanda lines, but the cart itself sits under
// "instance".
Json cartRow(const CartWithItems& cart) {
    Json items = Json::array();
    for (const auto& [item, product] : cart.items)
        items.push_back({{"item", cartItemToJson(item)}, {"product", productRow(product)}});
    return {{"instance", cartInstanceToJson(cart.instance)}, {"items", std::move(items)}};
}

const std::vector<NamedQuery>& productQueries() {
    static const std::vector<NamedQuery> queries{
        {{"products.all", "watchAll:product"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.productsDao().getAllProducts(c), productRow);
         }},
        {{"products.byName", "filterByName:product"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.productsDao().filterByName(c, p.key("query")), productRow);
         }},
        {{"getActiveProducts:product", "watchActiveProducts:product"},
         [](AppDatabase& db, Connection& c, P) {
             // Reads the full product list and removes inactive ones here, so the cost follows the
             // number of all products, not of active ones. The copy is non-const because erase_if
             // changes it; the remaining products keep their order.
             std::vector<Product> products = db.productsDao().getAllProducts(c);
             std::erase_if(products, [](const Product& product) { return !product.active; });
             return rowsOf(products, productRow);
         }},
        {{"isStockNonNegative:product"},
         [](AppDatabase& db, Connection& c, P p) {
             // The reply is the product's row and not a boolean. No stock comparison happens here,
             // so the caller has to judge from the row, and an unknown id gives no row at all.
             return rowOf(db.productsDao().getProductById(c, p.key("id")), productRow);
         }},
        {{"watchProducts:product"},
         [](AppDatabase& db, Connection& c, P) {
             // Uses recipeRow, so these rows carry "ingredients", which the rows of "products.all"
             // do not get.
             return rowsOf(db.productsDao().watchProducts()(c), recipeRow);
         }},
        {{"getIngredientsForProduct:product", "productIngredients.byProduct"},
         [](AppDatabase& db, Connection& c, P p) {
             // These are the records that link a product to its ingredients, not ingredient rows.
             return rowsOf(db.productsDao().getIngredientsForProduct(c, p.key("productId")),
                           productIngredientToJson);
         }},
        {{"ingredients.all", "watchAll:ingredient"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.ingredientsDao().getAll(c), ingredientRow);
         }},
        {{"isStockNonNegative:ingredient"},
         [](AppDatabase& db, Connection& c, P p) {
             // Like the product query of the same name, this returns the record itself and leaves
             // the comparison to the caller.
             return rowOf(db.ingredientsDao().getById(c, p.key("id")), ingredientRow);
         }},
    };
    return queries;
}

const std::vector<NamedQuery>& saleQueries() {
    static const std::vector<NamedQuery> queries{
        {{"sales.transactions", "getTransactions:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             TransactionFilters filters = transactionFilters(p);
             // The shared builder leaves out the working turn and the customer, so they are added
             // here. Of the transaction readers, this is the one that can narrow by them.
             filters.workingTurnId = p.filter("workingTurnId");
             filters.customerId = p.filter("customerId");
             return rowsOf(db.salesDao().getTransactions(c, filters), transactionRow);
         }},
        {{"watchAll:sale"},
         [](AppDatabase& db, Connection& c, P) {
             // Called without filters, then reduced to the bare sale: user, currency and item
             // count are read but not sent. Clients that need them use "sales.transactions".
             return rowsOf(db.salesDao().getTransactions(c),
                           [](const TransactionItem& item) { return saleToJson(item.sale); });
         }},
        {{"watchTransactions:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().watchTransactions(transactionFilters(p))(c), transactionRow);
         }},
        {{"getSaleById:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.salesDao().getSaleById(c, p.key("id")), saleToJson);
         }},
        {{"getSaleItems:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().getSaleItems(c, p.key("saleId")), saleItemToJson);
         }},
        {{"getAllSaleItems:sale"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.salesDao().getAllSaleItems(c), saleItemToJson);
         }},
    };
    return queries;
}

// Three row shapes occur: the bare comanda, the comanda with its items, and the history entry.
// Names that share an entry share the shape, so moving a name to another entry changes what its
// clients must parse.
const std::vector<NamedQuery>& comandaQueries() {
    static const std::vector<NamedQuery> queries{
        {{"getComandasByArea:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().getComandasByArea(c, p.key("areaId")), comandaToJson);
         }},
        {{"watchComandasByArea:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().watchComandasByArea(p.key("areaId"))(c), comandaToJson);
         }},
        {{"getComandaById:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.comandasDao().getComandaById(c, p.key("id")), comandaToJson);
         }},
        {{"comandas.byAreas", "watchComandasByAreas:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             // Loads the comandas with their items and then sends the comanda alone. Neither
             // "status" nor "workingTurnId" is read, so sending them does not narrow this list.
             return rowsOf(db.comandasDao().getComandasWithItemsByAreas(c, p.texts("areaIds")),
                           [](const ComandaWithItems& comanda) { return comandaToJson(comanda.comanda); });
         }},
        {{"getComandasWithItemsByAreas:comanda", "watchComandasWithItemsByAreas:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             // The same DAO method as the entry above, but with status and working turn passed on
             // and the items kept in the rows.
             return rowsOf(db.comandasDao().getComandasWithItemsByAreas(
                               c, p.texts("areaIds"), p.enumeration<ComandaStatus>("status"),
                               p.filter("workingTurnId")),
                           comandaWithItemsRow);
         }},
        {{"watchActiveComandasByAreas:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             // Which states count as active is decided in the DAO; no status parameter is read
             // here.
             return rowsOf(db.comandasDao().watchActiveComandasByAreas(p.texts("areaIds"))(c), comandaToJson);
         }},
        {{"getComandasHistory:comanda", "watchComandasHistory:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             ComandaHistoryFilters filters;
             filters.startDate = p.date("startDate");
             filters.endDate = p.date("endDate");
             filters.areaId = p.filter("areaId");
             filters.status = p.enumeration<ComandaStatus>("status");
             return rowsOf(db.comandasDao().getComandasHistory(c, filters), comandaHistoryRow);
         }},
        {{"watchComandasWithItemsByPreSale:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().getComandasWithItemsByPreSale(c, p.key("preSaleId")),
                           comandaWithItemsRow);
         }},
        {{"getComandasByPreSaleId:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().getComandasByPreSaleId(c, p.key("preSaleId")), comandaToJson);
         }},
        {{"getComandasByPreSaleAndProduct:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(
                 db.comandasDao().getComandasByPreSaleAndProduct(c, p.key("preSaleId"), p.key("productId")),
                 comandaToJson);
         }},
        {{"comandaItems.byComanda", "getComandaItems:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().getComandaItems(c, p.key("comandaId")), comandaItemToJson);
         }},
        {{"getComandaItemsWithProduct:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.comandasDao().getComandaItemsWithProduct(c, p.key("comandaId")),
                           itemWithProduct);
         }},
        {{"watchAll:comanda"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.comandasDao().getAllComandas(c), comandaToJson);
         }},
    };
    return queries;
}

const std::vector<NamedQuery>& cartQueries() {
    static const std::vector<NamedQuery> queries{
        {{"cart.active", "getCartInstancesForUser:cart", "watchCartInstancesForUser:cart"},
         [](AppDatabase& db, Connection& c, P p) {
             // Rows hold the cart with its lines under "instance" and "items". getCartInstanceById
             // below sends the bare instance without lines, so the two cannot be parsed alike.
             return rowsOf(db.cartDao().getCartInstancesForUser(c, p.key("userId")), cartRow);
         }},
        {{"getCartInstanceById:cart"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowOf(db.cartDao().getCartInstanceById(c, p.key("id")), cartInstanceToJson);
         }},
        {{"preSales.all", "watchAll:preSale"},
         [](AppDatabase& db, Connection& c, P) {
             return rowsOf(db.preSalesDao().getAllPreSales(c), preSaleToJson);
         }},
        {{"getByCartInstanceId:preSale"},
         [](AppDatabase& db, Connection& c, P p) {
             // At most one row is returned for a cart, and a cart without a pre-sale gives an
             // empty list.
             return rowOf(db.preSalesDao().getPreSaleByCartInstanceId(c, p.key("cartInstanceId")),
                          preSaleToJson);
         }},
    };
    return queries;
}

} // namespace

// Defined outside the unnamed namespace because the report readers call it as well. A filter added
// here affects the transaction list, its watched form and the summary together, which keeps the
// summary in line with the list.
TransactionFilters transactionFilters(const QueryParams& p) {
    TransactionFilters filters;
    filters.startDate = p.date("startDate");
    filters.endDate = p.date("endDate");
    filters.currencyId = p.filter("currencyId");
    filters.userId = p.filter("userId");
    filters.paymentMethod = p.filter("paymentMethod");
    filters.searchQuery = p.filter("searchQuery");
    return filters;
}

// A table that is not passed on here leaves its names without a reader, so a new group of queries
// needs its own call.
void addTradeQueries(QueryReaders& readers) {
    addNamedQueries(readers, productQueries());
    addNamedQueries(readers, saleQueries());
    addNamedQueries(readers, comandaQueries());
    addNamedQueries(readers, cartQueries());
}

} // namespace brixo
