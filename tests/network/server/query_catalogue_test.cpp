/*
 * Runs the query catalogue by name against a small filled database and checks the rows it returns
 * as JSON. The base class writes the shop and offers query(), which parses the parameters and runs
 * one catalogue query on a database connection; the class built on it goes through tables of
 * cases. The expected counts, sums and first rows follow from the inserted data, so a change to
 * the shop has to be carried into the tables. Two further tests cover what the catalogue refuses
 * and what must not appear in a row.
 */
#include "data/app_database/app_database.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/json_compare.h"
#include "network/server/query_catalogue.h"

#include <QDate>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// Gives a moment in December 2026 in local time, as seconds. Day 13 is a Sunday and day 14 a
// Monday. Noon is the default, which keeps the rows well away from midnight, where a date filter
// or a grouping by day could go either way.
qint64 at(int day, int hour = 12) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0)).toSecsSinceEpoch();
}

// A small shop on a real file: two users (no administrator), two areas, products with pictures, a recipe,
// two sales on a Sunday and a Monday, comandas of a pre-sale, suppliers, settings and 25 audit entries.
class QueryCatalogueTest : public testing::Test {
protected:
    QueryCatalogueTest() {
        // Both users hold the same recognisable password text, which the last test looks for in
        // the results. Neither is an administrator, which is why hasAdmin answers false.
        m_db.execute(QStringLiteral(
            "INSERT INTO users (id, name, password, role) VALUES "
            "('u1', 'Ana', 'secret-hash', 'cashier'), ('u2', 'Beto', 'secret-hash', 'waiter')"));
        // u1 has a module, but the user rows below still show an empty module list; only
        // getModulesForUser returns it.
        m_db.execute(
            QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES ('m1', 'u1', 'pos')"));
        m_db.addArea("a1", "Cocina");
        m_db.addArea("a2", "Barra");
        m_db.execute(
            QStringLiteral("INSERT INTO user_areas (id, user_id, area_id) VALUES ('ua1', 'u1', 'a1')"));
        // p1 and i1 get real picture data, so that the last test shows pictures being left out and
        // not merely missing.
        const QByteArray pictures =
            ImagesListConverter::toSql({QByteArray("\x89PNG-1"), QByteArray("\xFF\xD8\xFF-2")});
        // p2 is a day newer than p1 and comes first in products.all; it is also the inactive one.
        // With a buying price of 1 each, the stocks of 5 and 3 give the inventory value of 8, so
        // the inactive product counts as well.
        m_db.execute(
            QStringLiteral(
                "INSERT INTO products (id, name, code, stock, unitary_price_buy, unitary_price_sell, "
                "active, images, created_at) VALUES ('p1', 'Café', 'CAF', 5, 1, 2, 1, ?, ?), "
                "('p2', 'Té', 'TE', 3, 1, 2, 0, NULL, ?)"),
            {pictures, at(1), at(2)});
        m_db.addIngredient("i1", 10);
        // Without a WHERE this changes every ingredient, which is i1 alone at this point.
        m_db.execute(QStringLiteral("UPDATE ingredients SET name = 'Leche', code = 'LEC', images = ?"),
                     {pictures});
        m_db.addRecipeLine("p1", "i1", 0.25);
        m_db.execute(QStringLiteral(
            "INSERT INTO suppliers (id, name) VALUES ('su1', 'Mariscos del Sur'), ('su2', 'Frutas')"));
        m_db.execute(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES ('k1', 'Carla', '555')"));
        m_db.execute(
            QStringLiteral("INSERT INTO taxes (id, name, rate, is_active) VALUES ('tx1', 'IVA', 16, 1)"));
        m_db.addWorkingTurn("t1", "u1", at(13, 8));
        // The two sales differ in day, payment method, customer and server, so each filter below
        // can pick out one of them. s2 has no customer and is left out of the customer ranking.
        m_db.execute(
            QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, payment_method, created_at, "
                           "working_turn_id, customer_id, served_by_user_id) VALUES "
                           "('s1', 10, 10, 0, 'cash', ?, 't1', 'k1', 'u1'), ('s2', 5, 5, 0, 'card', ?, 't1', "
                           "NULL, 'u2')"),
            {at(13), at(14)});
        // The quantities decide the ranking of products: four of p1 against one of p2.
        m_db.execute(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
                           "('si1', 's1', 'p1', 4, 2.5, 10), ('si2', 's2', 'p2', 1, 5, 5)"));
        m_db.addCartInstance("ci1", "u1");
        m_db.addPreSale("ps1", "ci1");
        // The two comandas share a pre-sale and a turn but differ in area and status. Only cm1
        // gets an item.
        m_db.execute(
            QStringLiteral(
                "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, created_at) "
                "VALUES ('cm1', 'a1', 'ps1', 't1', 'listo', ?), ('cm2', 'a2', 'ps1', 't1', 'pendiente', ?)"),
            {at(13), at(13, 13)});
        m_db.execute(QStringLiteral("INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES "
                                    "('cmi1', 'cm1', 'p1', 2)"));
        // locale is stored like any other setting but is held back by the queries; businessName is
        // the one that may be read.
        m_db.execute(QStringLiteral(
            "INSERT INTO app_settings (key, value) VALUES ('locale', 'es'), ('businessName', 'Brixo')"));
        m_db.execute(
            QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
                           "VALUES ('e1', 'Renta', 'Local', 300, 'u1', ?)"),
            {at(1)});
        // One second apart, so log24 is the newest. There are more than 20 of them, so that a
        // limit of 20 makes a visible difference.
        for (int i = 0; i < 25; ++i)
            m_db.execute(
                QStringLiteral("INSERT INTO audit_logs (id, action, entity_type, user_id, created_at) "
                               "VALUES (?, 'create', 'product', 'u1', ?)"),
                {QStringLiteral("log%1").arg(i), at(2) + i});
        m_db.execute(QStringLiteral("INSERT INTO sale_returns (id, sale_id, total, reason, user_id) VALUES "
                                    "('r1', 's1', 2.5, 'damaged', 'u1')"));
    }

    // An error thrown by the catalogue reaches the caller, which the test of refusals relies on.
    // The parameters are parsed before the database is entered, so a mistake in a test's own JSON
    // shows up as a parse error.
    std::vector<Json> query(const QString& type, const char* params = "{}") {
        const Json parsed = Json::parse(params);
        return m_db.run([&](Connection& c) { return runCatalogueQuery(m_db.app(), c, type, parsed); });
    }

    DaoTestDatabase m_db;
};

struct Case {
    const char* type;
    const char* params;
    // -1 when the count depends on rows the schema seeds.
    int rows;
    // Keys the first row must hold with these values; none to look at the count only.
    const char* firstRow;
};

// Runs tables of cases on the same shop. Since the fixture is built anew for each test, rows added
// by one test do not disturb the counts of another.
class QueryCatalogueTable : public QueryCatalogueTest {
protected:
    void expectCases(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.type) + " " + c.params);
            std::vector<Json> rows;
            // An error is recorded as a failure of this case and the loop goes on, so one broken
            // query does not hide the results of those after it.
            try {
                rows = query(QString::fromLatin1(c.type), c.params);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                continue;
            }
            if (c.rows >= 0) {
                EXPECT_EQ(int(rows.size()), c.rows) << Json(rows).dump();
            }
            // An empty result has no first row to look at; where rows were expected, the count
            // above has already failed.
            if (!c.firstRow || rows.empty())
                continue;
            const Json expected = Json::parse(c.firstRow);
            // Only the keys named in the case are compared, so a row may hold more. A missing key
            // is read as null and therefore also matches an expected null, such as the notes of a
            // comanda item.
            for (auto it = expected.begin(); it != expected.end(); ++it)
                EXPECT_TRUE(sameJson(rows[0].value(it.key(), Json()), it.value()))
                    << it.key() << " in " << rows[0].dump();
        }
    }
};

TEST_F(QueryCatalogueTable, ProductsAndIngredients) {
    // A name search ignores case, so caf finds Café, and a null query means no filter. A missing
    // product id is no error and gives no rows, the same as an id that does not exist.
    expectCases({
        {"products.all", "{}", 2, R"({"id": "p2"})"},
        {"watchAll:product", "{}", 2, nullptr},
        {"products.byName", R"({"query": "caf"})", 1, R"({"id": "p1", "name": "Café"})"},
        {"filterByName:product", R"({"query": null})", 2, nullptr},
        {"getActiveProducts:product", "{}", 1, R"({"id": "p1"})"},
        {"isStockNonNegative:product", R"({"id": "p1"})", 1, R"({"stock": 5})"},
        {"isStockNonNegative:product", R"({"id": "nope"})", 0, nullptr},
        {"getIngredientsForProduct:product", R"({"productId": "p1"})", 1,
         R"({"productId": "p1", "ingredientId": "i1", "quantity": 0.25})"},
        {"productIngredients.byProduct", "{}", 0, nullptr},
        {"ingredients.all", "{}", 1, R"({"name": "Leche"})"},
        {"isStockNonNegative:ingredient", R"({"id": "i1"})", 1, R"({"stock": 10.0})"},
    });
    // p2 is newer and comes first, so the recipe of p1 is in the second row. The ingredient is
    // nested inside its recipe line.
    const std::vector<Json> recipes = query("watchProducts:product");
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[1]["ingredients"][0]["quantity"], 0.25);
    EXPECT_EQ(recipes[1]["ingredients"][0]["ingredient"]["id"], "i1");
}

TEST_F(QueryCatalogueTable, SalesAndComandas) {
    // A start date of 14 December leaves s2 alone. Without a list of areas comandas.byAreas
    // returns nothing, not everything. Statuses and areas narrow the two comandas to one, while
    // the shared pre-sale returns both. An unknown cart id gives no row.
    expectCases({
        {"sales.transactions", "{}", 2, R"({"itemCount": 1})"},
        {"getTransactions:sale", R"({"customerId": "k1"})", 1, nullptr},
        {"getTransactions:sale", R"({"startDate": "2026-12-14", "workingTurnId": "t1"})", 1, nullptr},
        {"watchTransactions:sale", R"({"paymentMethod": "cash"})", 1, nullptr},
        {"watchAll:sale", "{}", 2, R"({"id": "s2", "total": 5.0})"},
        {"getSaleById:sale", R"({"id": "s1"})", 1, R"({"customerId": "k1"})"},
        {"getSaleItems:sale", R"({"saleId": "s1"})", 1, R"({"quantity": 4})"},
        {"getAllSaleItems:sale", "{}", 2, nullptr},
        {"getComandasByArea:comanda", R"({"areaId": "a1"})", 1, R"({"id": "cm1"})"},
        {"watchComandasByArea:comanda", R"({"areaId": "a2"})", 1, R"({"id": "cm2"})"},
        {"getComandaById:comanda", R"({"id": "cm2"})", 1, R"({"status": "pendiente"})"},
        {"comandas.byAreas", "{}", 0, nullptr},
        {"watchComandasByAreas:comanda", R"({"areaIds": ["a1", "a2"]})", 2, nullptr},
        {"getComandasWithItemsByAreas:comanda", R"({"areaIds": ["a1", "a2"], "status": "listo"})", 1,
         nullptr},
        {"watchActiveComandasByAreas:comanda", R"({"areaIds": ["a2"]})", 1, nullptr},
        {"getComandasHistory:comanda", R"({"areaId": "a1"})", 1, nullptr},
        {"watchComandasWithItemsByPreSale:comanda", R"({"preSaleId": "ps1"})", 2, nullptr},
        {"getComandasByPreSaleId:comanda", R"({"preSaleId": "ps1"})", 2, nullptr},
        {"getComandasByPreSaleAndProduct:comanda", R"({"preSaleId": "ps1", "productId": "p1"})", 1, nullptr},
        {"comandaItems.byComanda", R"({"comandaId": "cm1"})", 1,
         R"({"id": "cmi1", "comandaId": "cm1", "productId": "p1", "quantity": 2, "notes": null})"},
        {"getComandaItemsWithProduct:comanda", R"({"comandaId": "cm1"})", 1, nullptr},
        {"watchAll:comanda", "{}", 2, nullptr},
        {"cart.active", R"({"userId": "u1"})", 1, nullptr},
        {"getCartInstanceById:cart", R"({"id": "ci1"})", 1, R"({"userId": "u1", "name": "ci1"})"},
        {"getCartInstanceById:cart", R"({"id": "nope"})", 0, nullptr},
        {"preSales.all", "{}", 1, R"({"id": "ps1"})"},
        {"getByCartInstanceId:preSale", R"({"cartInstanceId": "ci1"})", 1, R"({"id": "ps1"})"},
    });
    // A transaction is not a flat row but an object with one part per table. The sale has no
    // currency, and that part is null.
    const Json transaction = query("getTransactions:sale", R"({"customerId": "k1"})")[0];
    EXPECT_EQ(transaction["sale"]["id"], "s1");
    EXPECT_EQ(transaction["user"]["name"], "Ana");
    EXPECT_EQ(transaction["currency"], Json());
    // Area a1 has only cm1, so row 0 is certain. Each entry in its items pairs the comanda item
    // with the product.
    const Json withItems = query("getComandasWithItemsByAreas:comanda", R"({"areaIds": ["a1"]})")[0];
    EXPECT_EQ(withItems["comanda"]["id"], "cm1");
    EXPECT_EQ(withItems["items"][0]["item"]["id"], "cmi1");
    EXPECT_EQ(withItems["items"][0]["product"]["id"], "p1");
    const Json history = query("getComandasHistory:comanda", R"({"areaId": "a1"})")[0];
    EXPECT_EQ(history["area"]["name"], "Cocina");
    EXPECT_EQ(history["cartInstance"]["id"], "ci1");
    EXPECT_EQ(history["workingTurn"]["id"], "t1");
    // The cart has no items, and the list must then be an empty array, which a client can walk
    // through without a check.
    const Json cart = query("cart.active", R"({"userId": "u1"})")[0];
    EXPECT_EQ(cart["instance"]["id"], "ci1");
    EXPECT_EQ(cart["items"], Json::array());
}

TEST_F(QueryCatalogueTable, PeopleSettingsAndReferences) {
    // A setting that is held back, such as locale, gives no row, just like a key that does not
    // exist. getByDateRange needs both ends and returns nothing with the start alone, while
    // watchAllExpenses accepts an open end. A fractional limit is cut off: 20.7 gives 20 rows,
    // beginning with log24, the newest. Lists partly filled by the schema have a count of -1.
    expectCases({
        {"areas.all", "{}", 2, nullptr},
        {"watchAllAreas:area", "{}", 2, nullptr},
        {"getActiveAreas:area", "{}", 2, nullptr},
        {"users.withModules", "{}", 2, nullptr},
        {"searchByName:user", R"({"query": "an"})", 1, R"({"id": "u1", "modules": []})"},
        {"getModulesForUser:user", R"({"userId": "u1"})", 1,
         R"({"id": "m1", "userId": "u1", "module": "pos"})"},
        {"getAreasForUser:user", R"({"userId": "u1"})", 1, R"({"id": "a1"})"},
        {"userAreas.byUser", R"({"userId": "u2"})", 0, nullptr},
        {"appSettings.all", "{}", -1, nullptr},
        {"getSetting:appSetting", R"({"key": "businessName"})", 1, R"({"value": "Brixo"})"},
        {"getSetting:appSetting", R"({"key": "locale"})", 0, nullptr},
        {"getSetting:appSetting", R"({"key": "nothing"})", 0, nullptr},
        {"customers.all", "{}", 1, R"({"name": "Carla"})"},
        {"getCustomerById:customer", R"({"id": "k1"})", 1, nullptr},
        {"suppliers.all", "{}", 2, nullptr},
        {"expenses.all", "{}", 1, R"({"category": "Renta"})"},
        {"watchAllExpenses:expense", R"({"category": "Renta", "startDate": "2026-11-30"})", 1, nullptr},
        {"getByDateRange:expense", R"({"start": "2026-11-30"})", 0, nullptr},
        {"getByDateRange:expense", R"({"start": "2026-11-30", "end": "2026-12-02"})", 1, nullptr},
        {"expenseCategories.all", "{}", -1, nullptr},
        {"productCategories.all", "{}", 0, nullptr},
        {"fixedExpenses.all", "{}", 0, nullptr},
        {"watchAllFixedExpenses:fixedExpense", R"({"active": true})", 0, nullptr},
        {"taxes.all", "{}", 1, R"({"name": "IVA"})"},
        {"getById:tax", R"({"id": "tx1"})", 1, R"({"id": "tx1"})"},
        {"currencies.all", "{}", -1, nullptr},
        {"exchangeRates.all", "{}", 0, nullptr},
        {"getByCurrency:exchangeRate", R"({"currencyId": "x"})", 0, nullptr},
        {"getLatestForCurrency:exchangeRate", "{}", 0, nullptr},
        {"workingTurns.all", "{}", 1, R"({"id": "t1"})"},
        {"getOpenTurn:workingTurn", "{}", 1, R"({"id": "t1"})"},
        {"watchWorkingTurns:workingTurn", R"({"isOpen": true})", 1, nullptr},
        {"stockMovements.all", "{}", 0, nullptr},
        {"watchAllMovements:stockMovement", R"({"movementType": "in_"})", 0, nullptr},
        {"mermas.all", "{}", 0, nullptr},
        {"watchAllMermas:merma", R"({"reason": "expired", "entityType": "product"})", 0, nullptr},
        {"purchases.all", "{}", 0, nullptr},
        {"watchAllPurchases:purchase", "{}", 0, nullptr},
        {"getPurchaseWithItems:purchase", R"({"id": "nope"})", 0, nullptr},
        {"returns.all", "{}", 1, R"({"id": "r1"})"},
        {"watchAllReturns:return", R"({"reason": "damaged"})", 1, nullptr},
        {"getReturnItems:return", R"({"returnId": "r1"})", 0, nullptr},
        {"auditLogs.all", "{}", 25, nullptr},
        {"auditLogs.all", R"({"limit": 20.7})", 20, R"({"id": "log24"})"},
        {"watchAllLogs:auditLog", R"({"action": "create", "limit": 3})", 3, nullptr},
        {"getByUser:auditLog", R"({"userId": "u1", "limit": 5})", 5, nullptr},
    });
    // Seeded settings may stand before or after these, so the test looks for the pair in the text
    // of the whole result instead of at a fixed position.
    const std::string settings = Json(query("appSettings.all")).dump();
    EXPECT_NE(settings.find(R"({"key":"businessName","value":"Brixo"})"), std::string::npos);
    EXPECT_EQ(settings.find("locale"), std::string::npos);
    // The turn comes wrapped together with its user, unlike the plain row of workingTurns.all.
    const Json turn = query("watchWorkingTurns:workingTurn")[0];
    EXPECT_EQ(turn["workingTurn"]["id"], "t1");
    EXPECT_EQ(turn["user"]["name"], "Ana");
}

TEST_F(QueryCatalogueTable, ReportsAndSummaries) {
    // The sums come from the two sales: 10 in cash and 5 by card make 15, and the Sunday sale is
    // weekday 7. From 14 December on only p2 was sold, so p1 is the dead stock. The pending count
    // is 2, so the comanda marked listo is included. A Z report without a turn counts no sales,
    // and a period without sales gives a rate of 0 and no division error. A limit of 1.9 is cut to
    // 1.
    expectCases({
        {"sales.summary", "{}", 1,
         R"({"totalSales": 15.0, "count": 2, "byMethod": {"cash": 10.0, "card": 5.0}})"},
        {"watchSalesSummary:sale", R"({"startDate": "2026-12-14"})", 1, R"({"count": 1})"},
        {"watchTransactionsSummary:sale", R"({"paymentMethod": "card"})", 1, R"({"totalSales": 5.0})"},
        {"watchZReport:sale", R"({"workingTurnId": "t1"})", 1, R"({"count": 2, "initialCash": 0.0})"},
        {"watchZReport:sale", "{}", 1, R"({"count": 0})"},
        {"watchSalesByDay:sale", "{}", 2, R"({"total": 10.0, "count": 1})"},
        {"watchSalesByDayByPaymentMethod:sale", "{}", 2, R"({"method": "cash"})"},
        {"watchProfitByDay:sale", "{}", 2, nullptr},
        {"watchProfitReport:sale", "{}", 1, R"({"count": 2})"},
        {"watchTopProducts:sale", "{}", 2, R"({"productId": "p1", "quantity": 4})"},
        {"watchTopProducts:sale", R"({"limit": 1.9})", 1, nullptr},
        {"watchTopCustomers:sale", R"({"limit": 5})", 1,
         R"({"customerId": "k1", "phone": "555", "purchaseCount": 1})"},
        {"watchSalesByWeekday:sale", "{}", 2, R"({"weekday": 7, "total": 10.0})"},
        {"watchSalesByTurn:sale", "{}", 2, nullptr},
        {"watchDeadStock:sale", R"({"startDate": "2026-12-14"})", 1, R"({"productId": "p1", "stock": 5})"},
        {"watchInventoryValuation:sale", "{}", 1, R"({"productsValue": 8.0})"},
        {"watchSalesGrowth:sale", "{}", 1, nullptr},
        {"watchCustomerStats:sale", R"({"startDate": "2027-01-01"})", 1,
         R"({"totalSales": 0, "salesWithCustomer": 0, "uniqueCustomers": 0, "assignmentRate": 0.0})"},
        {"watchExpensesByDay:expense", "{}", 1, R"({"total": 300.0})"},
        {"watchExpensesByCategory:expense", "{}", 1, R"({"category": "Renta", "count": 1})"},
        {"watchMermasByDay:merma", "{}", 0, nullptr},
        {"watchMermasByReason:merma", "{}", 0, nullptr},
        {"watchReturnsSummary:return", "{}", 1,
         R"({"count": 1, "byReason": [{"reason": "damaged", "total": 2.5, "count": 1}]})"},
        {"getPendingComandasCountByWorkingTurn:comanda", R"({"workingTurnId": "t1"})", 1, R"({"count": 2})"},
        {"hasUsers:user", "{}", 1, R"({"result": true})"},
        {"hasAdmin:user", "{}", 1, R"({"result": false})"},
    });
    // Two more products that were never sold, which makes four in all, so that the limit could be
    // exceeded. 3.9 must be cut to 3 and not rounded up to 4.
    for (int limit : {0, 3})
        m_db.execute(QStringLiteral("INSERT INTO products (id, name, code) VALUES (?, ?, ?)"),
                     {QStringLiteral("x%1").arg(limit), QStringLiteral("x%1").arg(limit),
                      QStringLiteral("x%1").arg(limit)});
    EXPECT_LE(query("watchTopProducts:sale", R"({"limit": 3.9})").size(), 3u);
}

TEST_F(QueryCatalogueTable, GenericLookupsComeFirst) {
    // One group of names serves many entities, with the part after the colon choosing the table.
    // return and saleReturn are two names for the same rows. The name filter ignores case, so MAR
    // finds Mariscos, and an empty text returns every supplier. A lookup without a code, or with
    // an unknown id, gives no rows and no error.
    expectCases({
        {"getById:product", R"({"id": "p1"})", 1, R"({"name": "Café"})"},
        {"getById:product", R"({"id": "unknown"})", 0, nullptr},
        {"getById:ingredient", R"({"id": "i1"})", 1, nullptr},
        {"getById:user", R"({"id": "u1"})", 1, R"({"modules": []})"},
        {"getById:workingTurn", R"({"id": "t1"})", 1, nullptr},
        {"getById:auditLog", R"({"id": "log3"})", 1, nullptr},
        {"getById:sale", R"({"id": "s2"})", 1, nullptr},
        {"getById:comanda", R"({"id": "cm1"})", 1, nullptr},
        {"getById:area", R"({"id": "a2"})", 1, R"({"name": "Barra"})"},
        {"getById:customer", R"({"id": "k1"})", 1, nullptr},
        {"getById:supplier", R"({"id": "su2"})", 1, nullptr},
        {"getById:preSale", R"({"id": "ps1"})", 1, nullptr},
        {"getById:return", R"({"id": "r1"})", 1, R"({"id": "r1", "saleId": "s1"})"},
        {"getById:saleReturn", R"({"id": "r1"})", 1, R"({"id": "r1", "saleId": "s1"})"},
        {"getByCode:product", R"({"code": "TE"})", 1, R"({"id": "p2"})"},
        {"getByCode:ingredient", "{}", 0, nullptr},
        {"getByCode:ingredient", R"({"code": "LEC"})", 1, nullptr},
        {"filterByName:supplier", R"({"query": "MAR"})", 1, R"({"name": "Mariscos del Sur"})"},
        {"filterByName:supplier", R"({"query": ""})", 2, nullptr},
        {"filterByName:customer", R"({"query": "car"})", 1, nullptr},
        {"filterByName:ingredient", R"({"query": "lech"})", 1, nullptr},
    });
}

TEST_F(QueryCatalogueTest, WhatTheCatalogueRefuses) {
    struct Refusal {
        const char* type;
        const char* params;
        // Null where any exception will do and its wording is left open.
        const char* error;
    };
    // The first four are names the catalogue does not know: letter case counts, a third part is
    // not ignored, and sales is not sale. The others are known names with a value of the wrong
    // kind, such as a number as an id or a text as a limit. These are refused, unlike a missing
    // id, which gives no rows.
    const Refusal refusals[] = {
        {"getById:paymentMethod", "{}", "Unsupported operation: Unknown queryType: getById:paymentMethod"},
        {"getById:Product", "{}", "Unsupported operation: Unknown queryType: getById:Product"},
        {"getById:product:x", "{}", "Unsupported operation: Unknown queryType: getById:product:x"},
        {"watchAll:sales", "{}", "Unsupported operation: Unknown queryType: watchAll:sales"},
        {"getComandasWithItemsByAreas:comanda", R"({"status": "Listo"})", nullptr},
        {"getById:product", R"({"id": 5})", nullptr},
        {"watchAllExpenses:expense", R"({"startDate": "yesterday"})", nullptr},
        {"watchAllExpenses:expense", R"({"startDate": 20261201})", nullptr},
        {"auditLogs.all", R"({"limit": "20"})", nullptr},
        {"comandas.byAreas", R"({"areaIds": "a1"})", nullptr},
        {"watchWorkingTurns:workingTurn", R"({"isOpen": "yes"})", nullptr},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.type);
        try {
            (void)query(QString::fromLatin1(r.type), r.params);
            // Reached only when the query returned normally, which is the failure here, even if it
            // returned no rows.
            ADD_FAILURE() << "answered";
        } catch (const std::exception& error) {
            if (r.error) {
                EXPECT_STREQ(error.what(), r.error);
            }
        }
    }
    // The same query with its areas and the status in small letters is answered, and only cm1 has
    // that status. So the refusal above is about the parameters and not the name.
    EXPECT_EQ(query("getComandasWithItemsByAreas:comanda", R"({"areaIds": ["a1", "a2"], "status": "listo"})")
                  .size(),
              1u);
}

// Whatever the query, no row carries a password or its hash, and products and ingredients carry no pictures.
TEST_F(QueryCatalogueTest, NoRowHoldsAPasswordOrPictures) {
    // Besides the plain lists, this covers queries that nest a user, a product or an ingredient
    // inside another row, where a separate conversion could let a field through.
    const std::pair<const char*, const char*> queries[] = {
        {"users.withModules", "{}"},
        {"searchByName:user", R"({"query": "a"})"},
        {"getById:user", R"({"id": "u1"})"},
        {"getTransactions:sale", "{}"},
        {"watchWorkingTurns:workingTurn", "{}"},
        {"getComandasHistory:comanda", "{}"},
        {"products.all", "{}"},
        {"watchProducts:product", "{}"},
        {"ingredients.all", "{}"},
        {"getById:product", R"({"id": "p1"})"},
        {"getById:ingredient", R"({"id": "i1"})"},
        {"getByCode:product", R"({"code": "CAF"})"},
        {"filterByName:ingredient", R"({"query": ""})"},
        {"isStockNonNegative:ingredient", R"({"id": "i1"})"},
        {"getComandasWithItemsByAreas:comanda", R"({"areaIds": ["a1"]})"},
        {"getComandaItemsWithProduct:comanda", R"({"comandaId": "cm1"})"},
    };
    for (const auto& [type, params] : queries) {
        SCOPED_TRACE(type);
        const std::vector<Json> rows = query(QString::fromLatin1(type), params);
        const std::string text = Json(rows).dump();
        // An empty result would pass the three searches below without proving anything.
        EXPECT_FALSE(rows.empty());
        // The first search catches the column's name and the second its value under any other
        // name. The last one includes the quotation marks, so it matches images as a complete key
        // or value and not as part of a longer word.
        EXPECT_EQ(text.find("password"), std::string::npos);
        EXPECT_EQ(text.find("secret-hash"), std::string::npos);
        EXPECT_EQ(text.find("\"images\""), std::string::npos);
    }
    // The user row is still useful after the password has been left out: the name is there.
    const Json user = query("getById:user", R"({"id": "u1"})")[0];
    EXPECT_EQ(user["name"], "Ana");
}

} // namespace
} // namespace brixo::test
