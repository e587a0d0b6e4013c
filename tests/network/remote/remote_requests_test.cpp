// The golden table of the remote repositories' requests: for every operation the exact query and params,
// or the exact command, that leaves the client.

#include "network/commands/json_compare.h"
#include "remote_repositories_fixture.h"

#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

using R = RemoteRepositories;

// Wraps an operation of whatever result type into a Task<>, so that the table can hold all calls
// under one function type. The result is dropped and a std::exception from the awaited task is
// swallowed, since an operation may reject the reply after its request was already logged. Only
// the await is covered: an exception thrown while the argument is being made, before a task
// exists, leaves through the caller.
template <class T> QCoro::Task<> done(QCoro::Task<T> task) {
    try {
        // The task is a by-value parameter and so lives in this coroutine's frame until the await
        // is over. Awaiting it to the end matters for operations that send more than one request,
        // because the later ones would otherwise be missing from the log.
        co_await std::move(task);
    } catch (const std::exception&) {
        // Only the requests count here.
    }
}

// Subscribes to a stream and drops the subscription straight away, without waiting for a value. A
// live query therefore has to be logged by the time listen() returns. The callback ignores its
// value, as the table checks what is asked for and not what comes back.
template <class T> QCoro::Task<> listened(WatchStream<T> stream) {
    QObject receiver;
    // The handle is declared after the receiver, so it is destroyed first and the subscription
    // never outlives the object it was made for.
    WatchHandle handle = stream.listen([](T) {}, &receiver);
    // There is nothing to await, but this statement is what makes the function a coroutine.
    // Without it no Task<> would be produced for the table's call type.
    co_return;
}

// A QDateTime made without a time zone is in local time. The expected text is
// "2024-05-01T00:00:00.000", with no offset or Z, so the cases give the same result in whatever
// zone the tests run.
QDateTime mayFirst() {
    return QDateTime(QDate(2024, 5, 1), QTime(0, 0));
}
// The last millisecond of the month, expected as "2024-05-31T23:59:59.999". The non-zero
// milliseconds show that the fraction is sent and not cut off.
QDateTime mayLast() {
    return QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59, 999));
}
// The range shared by the report cases that filter by date. Its two ends have to match mayParams
// in operationCases(), so a change to either date needs the same change there.
const ReportRange may{mayFirst(), mayLast()};

// Builds a product in which only the id and the pictures differ between cases. The fields are set
// by position, so a change in the order of Product's fields has to be followed here. The product
// cases take their expected data from toJson() of the same object, which means they check how the
// repository passes a product on, not how Product writes its single fields.
Product product(const QString& id, std::optional<QList<QByteArray>> images) {
    return Product{id,
                   QStringLiteral("Café"),
                   QStringLiteral("C1"),
                   1.5,
                   3.0,
                   4,
                   0,
                   std::nullopt,
                   std::move(images),
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   true,
                   mayFirst(),
                   std::nullopt};
}

// Takes the JSON by value, so the caller's object keeps the key. Erasing a key that an object does
// not have changes nothing, so this also works on a product whose JSON has no such key.
Json withoutKey(Json json, const char* key) {
    json.erase(key);
    return json;
}

// A sale with most figures filled in, to be compared with checkoutData in operationCases(). The
// header figures agree with each other: 16 % of 10.0 is 1.6, 10.0 + 1.6 gives the total of 11.6,
// and 20.0 paid leaves 8.4 change. The discount fields of the sale are left at their defaults,
// which are expected as 0.0 for discount and discountValue and as no discountType key.
CheckoutRequest checkoutRequest() {
    NewSale sale;
    sale.total = 11.6;
    sale.paymentMethod = QStringLiteral("cash");
    sale.amountPaid = 20.0;
    sale.change = 8.4;
    sale.workingTurnId = QStringLiteral("t1");
    sale.servedByUserId = QStringLiteral("u1");
    sale.exchangeRate = 1.0;
    sale.subtotal = 10.0;
    sale.taxRate = 16.0;
    sale.taxAmount = 1.6;
    // One line without a discount and one with it, to cover both forms of the optional type. The
    // second is 1 × 4.0 less 10 %, so 0.4 off and 3.6 to pay. The first has std::nullopt as its
    // type, and its expected JSON has no discountType key, though discountValue and discountAmount
    // are still there as 0.0.
    sale.items = {SaleItemInput{QStringLiteral("p1"), 2, 5.0, 10.0, std::nullopt, 0.0, 0.0},
                  SaleItemInput{QStringLiteral("p2"), 1, 4.0, 3.6, QStringLiteral("percentage"), 10.0, 0.4}};
    // The cart and the pre-sale travel beside the sale here, but the expected command has them in
    // the same flat object as the totals, as cartInstanceId "c1" and preSaleId "ps1".
    return CheckoutRequest{QStringLiteral("c1"), QStringLiteral("ps1"), sale};
}

// One row of the table. The call gets the fixture's repositories only when it runs, so rows can be
// built without a fixture. It returns a Task<> made by done() or listened(), which the test then
// waits for.
struct Case {
    const char* name;
    std::function<QCoro::Task<>(R&)> call;
    // Because the whole log is compared, a request too many fails a case just as a missing one
    // does. An empty array states that the operation must send nothing.
    Json expected; // the whole log of the call
};

// Builds the log entry of a query. The word "absent" stands for a query sent without params, which
// the table keeps apart from one sent with an empty object: q("getOpenTurn:workingTurn") expects
// "absent", while q("watchSalesSummary:sale", "{}") expects {}. Other texts are parsed as JSON,
// and a malformed one throws while the table is being built, before any case has run.
Json q(const char* type, const char* params = "absent", bool once = false) {
    // nlohmann::json turns a braced list of pairs into an object when the first element of each
    // pair is a string. The type is copied into the JSON, so the caller's characters need not
    // outlive this call.
    return {{"query", type},
            {"params", std::string(params) == "absent" ? Json("absent") : Json::parse(params)},
            {"once", once}};
}
// The same entry with the one-shot flag set. The flag is part of the comparison, and not every get
// operation sets it: users.hasAdmin expects a plain q(), while products.getNames expects once().
Json once(const char* type, const char* params = "absent") {
    return q(type, params, true);
}
// Builds the log entry of a command, always with all five keys. A missing id or action becomes
// JSON null and not an empty string; the update of a product with an empty id relies on this
// difference, as it expects "" and not null.
Json cmd(const char* type, const char* entity, std::optional<const char*> entityId,
         std::optional<const char*> action, Json data) {
    return {{"command", type},
            {"entityType", entity},
            {"entityId", entityId ? Json(*entityId) : Json()},
            {"action", action ? Json(*action) : Json()},
            {"data", std::move(data)}};
}
// A command of type "custom", where the action names the operation. Leaving out data expects null,
// which is not the same as an empty object: carts.clearCart expects null.
Json custom(const char* entity, std::optional<const char*> entityId, const char* action,
            const char* data = nullptr) {
    return cmd("custom", entity, entityId, action, data ? Json::parse(data) : Json());
}
// Collects the entries in the order given. Starting from Json::array() matters for log({}), which
// has to be [] and not null to match the emptied log of an operation that sends nothing.
Json log(std::initializer_list<Json> entries) {
    Json list = Json::array();
    for (const Json& entry : entries)
        list.push_back(entry);
    return list;
}

// The generic operations of a repository on the base: one-shot "watchAll:" and "getById:", the live
// "watchAll:" and the delete command.
template <class Repo> std::vector<Case> family(const char* entity, std::shared_ptr<Repo> R::*repo) {
    // These strings end with this function, which is fine because q() and once() copy them into
    // the expected JSON and the lambdas below capture only the member pointer.
    const std::string all = std::string("watchAll:") + entity;
    const std::string byId = std::string("getById:") + entity;
    std::vector<Case> cases;
    // r.*repo picks the repository's shared_ptr out of the set given at call time, and the arrow
    // then calls through it. This is how one template serves repositories of different types.
    cases.push_back({"getAll", [repo](R& r) { return done((r.*repo)->getAll()); }, log({once(all.c_str())})});
    // The query has the same name as that of getAll; only the once flag tells the two entries
    // apart, false here and true there.
    cases.push_back(
        {"watchAll", [repo](R& r) { return listened((r.*repo)->watchAll()); }, log({q(all.c_str())})});
    // The id goes in the command's entityId, with no action and null data. In getById below, the
    // id is a query parameter instead.
    cases.push_back({"deleteById", [repo](R& r) { return done((r.*repo)->deleteById(QStringLiteral("x1"))); },
                     log({cmd("delete", entity, "x1", std::nullopt, Json())})});
    // The only one of the four whose query carries params. For "sale" the entry is getById:sale
    // with {"id":"x1"} and the once flag set.
    cases.push_back({"getById", [repo](R& r) { return done((r.*repo)->getById(QStringLiteral("x1"))); },
                     log({once(byId.c_str(), R"({"id":"x1"})")})});
    return cases;
}

// The operations that need a row of their own, because their names, params or data follow no
// common pattern. Calls that return a task go through done(), those that return a stream through
// listened(). The expected JSON also fixes how missing values travel, as null or as no key at all.
// This differs between operations and even between fields of one operation, so it has to be read
// case by case.
std::vector<Case> operationCases() {
    // What checkoutRequest() should turn into. Missing values take two forms here: taxBreakdown is
    // present as null, while the discountType of the sale and of the first line has no key. The
    // two forms must not be swapped when the request changes.
    const Json checkoutData =
        Json::parse(R"({"total":11.6,"paymentMethod":"cash","amountPaid":20.0,"change":8.4,
        "workingTurnId":"t1","servedByUserId":"u1","preSaleId":"ps1","cartInstanceId":"c1","exchangeRate":1.0,
        "subtotal":10.0,"discount":0.0,"discountValue":0.0,"taxRate":16.0,"taxAmount":1.6,"taxBreakdown":null,
        "items":[{"productId":"p1","quantity":2,"price":5.0,"total":10.0,"discountValue":0.0,"discountAmount":0.0},
                 {"productId":"p2","quantity":1,"price":4.0,"total":3.6,"discountType":"percentage",
                  "discountValue":10.0,"discountAmount":0.4}]})");
    // The JSON form of the range may, shared by the sales reports, the profit by day and
    // expenses.watchExpensesByDay. The reports given an empty range expect {} instead, with
    // neither date as a key.
    const char* mayParams = R"({"startDate":"2024-05-01T00:00:00.000","endDate":"2024-05-31T23:59:59.999"})";
    // Has no pictures, so an update is expected without the images key, rather than with a value
    // that says there are none.
    const Product plain = product(QStringLiteral("p1"), std::nullopt);
    // Has one picture of three bytes. The case that creates it expects the full toJson(), images
    // included, and a null entityId, though the product itself has the id p1.
    const Product pictured = product(QStringLiteral("p1"), QList<QByteArray>{QByteArray("png")});
    return {
        // Sales.
        {"sales.getSaleById", [](R& r) { return done(r.sales->getSaleById("s1")); },
         log({q("getSaleById:sale", R"({"id":"s1"})")})},
        {"sales.getSaleItems", [](R& r) { return done(r.sales->getSaleItems("s1")); },
         log({q("getSaleItems:sale", R"({"saleId":"s1"})")})},
        {"sales.checkout", [](R& r) { return done(r.sales->checkout(checkoutRequest())); },
         log({cmd("custom", "sale", std::nullopt, "checkout", checkoutData)})},
        {"sales.getTransactions", [](R& r) { return done(r.sales->getTransactions()); },
         log({q("getTransactions:sale", "{}")})},
        {"sales.getTransactionById of an unknown sale reads no lines",
         [](R& r) { return done(r.sales->getTransactionById("s1")); },
         log({q("getSaleById:sale", R"({"id":"s1"})")})},
        {"sales.watchTransactions without filters",
         [](R& r) { return listened(r.sales->watchTransactions("", {})); },
         log({q("watchTransactions:sale", R"({"searchQuery":""})")})},
        {"sales.watchTransactions with filters",
         [](R& r) {
             // Sets each kind of filter except an end date, so endDate has no key in the expected
             // params. The customer is set as well, but the table expects no customerId: for this
             // query only the start date, currency, user, payment method and search text are sent.
             // Without filters, the case above expects the search text alone, even when it is
             // empty.
             TransactionFilters f;
             f.startDate = mayFirst();
             f.currencyId = "usd";
             f.userId = "u1";
             f.paymentMethod = "card";
             f.customerId = "k1";
             return listened(r.sales->watchTransactions("ana", f));
         },
         log({q("watchTransactions:sale",
                R"({"startDate":"2024-05-01T00:00:00.000","currencyId":"usd","userId":"u1",
                                              "paymentMethod":"card","searchQuery":"ana"})")})},
        {"sales.watchTransactionsSummary",
         [](R& r) { return listened(r.sales->watchTransactionsSummary({})); },
         log({q("watchTransactionsSummary:sale", R"({"searchQuery":null})")})},
        {"sales.watchSalesSummary", [](R& r) { return listened(r.sales->watchSalesSummary({})); },
         log({q("watchSalesSummary:sale", "{}")})},
        {"sales.watchSalesSummary of May", [](R& r) { return listened(r.sales->watchSalesSummary(may)); },
         log({q("watchSalesSummary:sale", mayParams)})},
        {"sales.watchSalesByDay", [](R& r) { return listened(r.sales->watchSalesByDay(may)); },
         log({q("watchSalesByDay:sale", mayParams)})},
        {"sales.watchSalesByDayByPaymentMethod",
         [](R& r) { return listened(r.sales->watchSalesByDayByPaymentMethod()); },
         log({q("watchSalesByDayByPaymentMethod:sale", "{}")})},
        {"sales.watchSalesByWeekday", [](R& r) { return listened(r.sales->watchSalesByWeekday({})); },
         log({q("watchSalesByWeekday:sale", "{}")})},
        {"sales.watchSalesByTurn", [](R& r) { return listened(r.sales->watchSalesByTurn({})); },
         log({q("watchSalesByTurn:sale", "{}")})},
        {"sales.watchSalesGrowth", [](R& r) { return listened(r.sales->watchSalesGrowth(may)); },
         log({q("watchSalesGrowth:sale", mayParams)})},
        {"sales.watchTopProducts passes the caller's limit",
         [](R& r) { return listened(r.sales->watchTopProducts({}, 5)); },
         log({q("watchTopProducts:sale", R"({"limit":5})")})},
        {"sales.watchTopCustomers always asks for 10",
         [](R& r) { return listened(r.sales->watchTopCustomers({}, 3)); },
         log({q("watchTopCustomers:sale", R"({"limit":10})")})},
        {"sales.watchCustomerStats", [](R& r) { return listened(r.sales->watchCustomerStats({})); },
         log({q("watchCustomerStats:sale", "{}")})},
        {"sales.watchDeadStock", [](R& r) { return listened(r.sales->watchDeadStock({})); },
         log({q("watchDeadStock:sale", "{}")})},
        {"sales.watchInventoryValuation", [](R& r) { return listened(r.sales->watchInventoryValuation()); },
         log({q("watchInventoryValuation:sale")})},
        {"sales.watchProfitReport", [](R& r) { return listened(r.sales->watchProfitReport({})); },
         log({q("watchProfitReport:sale", "{}")})},
        {"sales.watchProfitByDay", [](R& r) { return listened(r.sales->watchProfitByDay(may)); },
         log({q("watchProfitByDay:sale", mayParams)})},
        // Carts.
        {"carts.createCartInstance", [](R& r) { return done(r.carts->createCartInstance("Mesa 1", "u1")); },
         log({custom("cart", std::nullopt, "createCartInstance", R"({"userId":"u1","name":"Mesa 1"})")})},
        {"carts.getCartInstanceById", [](R& r) { return done(r.carts->getCartInstanceById("c1")); },
         log({q("getCartInstanceById:cart", R"({"id":"c1"})")})},
        {"carts.getCartInstancesForUser", [](R& r) { return done(r.carts->getCartInstancesForUser("u1")); },
         log({once("getCartInstancesForUser:cart", R"({"userId":"u1"})")})},
        {"carts.updateCartInstance",
         [](R& r) {
             // Here the command's entity is "cartInstance", while item operations go to "cart".
             // The missing discount type is expected as null, because the whole instance is sent.
             // In carts.updateInstanceDiscount a missing type leaves the key out.
             return done(
                 r.carts->updateCartInstance(CartInstance{"c1", "u1", "Mesa", true, std::nullopt, 0.0}));
         },
         log({cmd(
             "update", "cartInstance", "c1", std::nullopt,
             Json::parse(
                 R"({"id":"c1","userId":"u1","name":"Mesa","isActive":true,"discountType":null,"discountValue":0.0})"))})},
        {"carts.deleteCartInstance", [](R& r) { return done(r.carts->deleteCartInstance("c1")); },
         log({cmd("delete", "cartInstance", "c1", std::nullopt, Json())})},
        {"carts.addItem sends one unit whatever the caller asks",
         [](R& r) { return done(r.carts->addItem("c1", "p1", 5)); },
         log({custom("cart", "c1", "addItem", R"({"productId":"p1","quantity":1})")})},
        {"carts.removeItem", [](R& r) { return done(r.carts->removeItem("c1", "p1")); },
         log({custom("cart", "c1", "removeItem", R"({"productId":"p1"})")})},
        {"carts.clearCart", [](R& r) { return done(r.carts->clearCart("c1")); },
         log({custom("cart", "c1", "clearCart")})},
        {"carts.updateItemQuantity", [](R& r) { return done(r.carts->updateItemQuantity("c1", "p1", 3)); },
         log({custom("cart", "c1", "updateItemQuantity", R"({"productId":"p1","quantity":3})")})},
        {"carts.updateItemNotes without notes",
         [](R& r) { return done(r.carts->updateItemNotes("c1", "p1", std::nullopt)); },
         log({custom("cart", "c1", "updateItemNotes", R"({"productId":"p1","notes":null})")})},
        {"carts.updateItemSendStrategy",
         [](R& r) {
             // The strategy is sent under its enumerator's name, "afterProductReady". The cart's
             // id goes in entityId, and both products go in the data: p1 is the line to change and
             // p2 the one it depends on.
             return done(
                 r.carts->updateItemSendStrategy("c1", "p1", SendStrategy::afterProductReady, QString("p2")));
         },
         log({custom("cart", "c1", "updateItemSendStrategy",
                     R"({"productId":"p1","sendStrategy":"afterProductReady","dependsOnProductId":"p2"})")})},
        {"carts.updateInstanceDiscount without type",
         [](R& r) { return done(r.carts->updateInstanceDiscount("c1", std::nullopt, 0.0)); },
         log({custom("cart", "c1", "updateInstanceDiscount", R"({"discountValue":0.0})")})},
        // Pre-sales.
        {"preSales.createPreSale", [](R& r) { return done(r.preSales->createPreSale("c1")); },
         log({custom("preSale", std::nullopt, "createPreSale", R"({"cartInstanceId":"c1"})")})},
        {"preSales.getByCartInstanceId", [](R& r) { return done(r.preSales->getByCartInstanceId("c1")); },
         log({q("getByCartInstanceId:preSale", R"({"cartInstanceId":"c1"})")})},
        {"preSales.resetToActive", [](R& r) { return done(r.preSales->resetToActive("ps1")); },
         log({custom("preSale", "ps1", "resetToActive")})},
        {"preSales.getById", [](R& r) { return done(r.preSales->getById("ps1")); },
         log({once("getById:preSale", R"({"id":"ps1"})")})},
        // Comandas.
        {"comandas.createComanda leaves notes out of a line without them",
         [](R& r) {
             // The two lines differ in their notes to show both forms: the first has none and is
             // expected without the key, the second carries "sin sal". The std::nullopt after the
             // status leaves no trace in the data either. entityId is null, since the comanda does
             // not exist yet.
             ComandaRequest c{
                 "a1",
                 "ps1",
                 "t1",
                 ComandaStatus::pendiente,
                 std::nullopt,
                 {NewComandaItem{"p1", 2, std::nullopt}, NewComandaItem{"p2", 1, QString("sin sal")}}};
             return done(r.comandas->createComanda(c));
         },
         log({custom(
             "comanda", std::nullopt, "createComanda",
             R"({"areaId":"a1","preSaleId":"ps1","workingTurnId":"t1","items":[{"productId":"p1","quantity":2},
                        {"productId":"p2","quantity":1,"notes":"sin sal"}],"status":"pendiente"})")})},
        {"comandas.upsertComandaItem never sends notes",
         [](R& r) { return done(r.comandas->upsertComandaItem("k1", "p1", 2)); },
         log({custom("comanda", std::nullopt, "upsertComandaItem",
                     R"({"comandaId":"k1","productId":"p1","quantity":2})")})},
        {"comandas.getComandaItems", [](R& r) { return done(r.comandas->getComandaItems("k1")); },
         log({q("getComandaItems:comanda", R"({"comandaId":"k1"})")})},
        {"comandas.getComandasByPreSaleId",
         [](R& r) { return done(r.comandas->getComandasByPreSaleId("ps1")); },
         log({q("getComandasByPreSaleId:comanda", R"({"preSaleId":"ps1"})")})},
        {"comandas.getComandasByPreSaleAndProduct",
         [](R& r) { return done(r.comandas->getComandasByPreSaleAndProduct("ps1", "p1")); },
         log({q("getComandasByPreSaleAndProduct:comanda", R"({"preSaleId":"ps1","productId":"p1"})")})},
        {"comandas.getPendingComandasCountByWorkingTurn",
         [](R& r) { return done(r.comandas->getPendingComandasCountByWorkingTurn("t1")); },
         log({q("getPendingComandasCountByWorkingTurn:comanda", R"({"workingTurnId":"t1"})")})},
        {"comandas.updateComandaStatus without force",
         [](R& r) { return done(r.comandas->updateComandaStatus("k1", ComandaStatus::listo)); },
         log({custom("comanda", "k1", "updateComandaStatus", R"({"status":"listo","force":false})")})},
        {"comandas.updateComandaSendStrategy",
         [](R& r) {
             // Despite the operation's name, the value sent is a status, under the key "status".
             // The missing dependency is expected as null and not left out, unlike the notes of a
             // new comanda's line.
             return done(r.comandas->updateComandaSendStrategy("k1", ComandaStatus::pendiente, std::nullopt));
         },
         log({custom("comanda", "k1", "updateComandaSendStrategy",
                     R"({"status":"pendiente","dependsOnProductId":null})")})},
        {"comandas.updateComandaItemNotes",
         [](R& r) { return done(r.comandas->updateComandaItemNotes("k1", "p1", std::nullopt)); },
         log({custom("comanda", std::nullopt, "updateComandaItemNotes",
                     R"({"comandaId":"k1","productId":"p1","notes":null})")})},
        {"comandas.cancelComanda without force",
         [](R& r) { return done(r.comandas->cancelComanda("k1", QString("error"))); },
         log({custom("comanda", "k1", "cancelComanda", R"({"reason":"error","force":false})")})},
        {"comandas.releaseBlockedComandas",
         [](R& r) { return done(r.comandas->releaseBlockedComandas("ps1", "p1")); },
         log({custom("comanda", std::nullopt, "releaseBlockedComandas",
                     R"({"preSaleId":"ps1","dependsOnProductId":"p1"})")})},
        {"comandas.reorderComandasInArea",
         [](R& r) {
             // The ids are out of alphabetical order on purpose of the case: the expected list has
             // k2 before k1 as well, since the order of the list is the very thing this command
             // carries.
             return done(r.comandas->reorderComandasInArea("a1", {"k2", "k1"}));
         },
         log({custom("comanda", std::nullopt, "reorderComandasInArea",
                     R"({"areaId":"a1","orderedComandaIds":["k2","k1"]})")})},
        {"comandas.watchActiveComandasByAreas",
         [](R& r) { return listened(r.comandas->watchActiveComandasByAreas({"a1"})); },
         log({q("watchActiveComandasByAreas:comanda", R"({"areaIds":["a1"]})")})},
        {"comandas.watchComandasWithItemsByAreas without turn or status",
         [](R& r) {
             // Two missing values, two treatments: the turn is expected as null, while the status
             // has no key. The next case passes both and finds both in the params.
             return listened(
                 r.comandas->watchComandasWithItemsByAreas({"a1", "a2"}, std::nullopt, std::nullopt));
         },
         log({q("watchComandasWithItemsByAreas:comanda",
                R"({"areaIds":["a1","a2"],"workingTurnId":null})")})},
        {"comandas.watchComandasWithItemsByAreas with turn and status",
         [](R& r) {
             // The status comes before the turn in the call. An empty list of areas is still sent
             // as [], so the key areaIds is there even when no area is named.
             return listened(
                 r.comandas->watchComandasWithItemsByAreas({}, ComandaStatus::listo, QString("t1")));
         },
         log({q("watchComandasWithItemsByAreas:comanda",
                R"({"areaIds":[],"workingTurnId":"t1","status":"listo"})")})},
        {"comandas.watchComandasWithItemsByPreSale",
         [](R& r) { return listened(r.comandas->watchComandasWithItemsByPreSale("ps1")); },
         log({q("watchComandasWithItemsByPreSale:comanda", R"({"preSaleId":"ps1"})")})},
        {"comandas.watchComandasHistory",
         [](R& r) {
             // Only the area is set, and the three empty filters have no key. This differs from
             // the query above, where a missing turn is sent as null.
             return listened(
                 r.comandas->watchComandasHistory({QString("a1"), std::nullopt, std::nullopt, std::nullopt}));
         },
         log({q("watchComandasHistory:comanda", R"({"areaId":"a1"})")})},
        // Working turns.
        {"turns.getOpenTurn", [](R& r) { return done(r.turns->getOpenTurn()); },
         log({q("getOpenTurn:workingTurn")})},
        {"turns.watchOpenTurn", [](R& r) { return listened(r.turns->watchOpenTurn()); },
         log({q("watchOpenTurn:workingTurn")})},
        {"turns.watchWorkingTurns",
         [](R& r) {
             // Only the second filter is set and is expected as isOpen. The search text is sent as
             // null even when missing, while the other two empty filters have no key.
             return listened(r.turns->watchWorkingTurns({std::nullopt, true, std::nullopt, std::nullopt}));
         },
         log({q("watchWorkingTurns:workingTurn", R"({"searchQuery":null,"isOpen":true})")})},
        {"turns.closeTurn",
         [](R& r) {
             // The turn's id goes in entityId, and the data holds the user who closes it and the
             // declared 150.0. The empty third field adds no key.
             return done(r.turns->closeTurn("t1", TurnClosing{"u1", 150.0, std::nullopt}));
         },
         log({custom("workingTurn", "t1", "closeTurn", R"({"declaredCash":150.0,"closedByUserId":"u1"})")})},
        {"turns.updateWorkingTurnSales",
         [](R& r) { return done(r.turns->updateWorkingTurnSales("t1", -4.5)); },
         log({custom("workingTurn", "t1", "updateWorkingTurnSales", R"({"amount":-4.5})")})},
        // Products and ingredients.
        {"products.update without pictures carries no images key",
         [plain](R& r) { return done(r.products->update(plain)); },
         log({cmd("update", "product", "p1", std::nullopt, withoutKey(plain.toJson(), "images"))})},
        {"products.create with pictures carries them",
         [pictured](R& r) { return done(r.products->create(pictured)); },
         log({cmd("create", "product", std::nullopt, std::nullopt, pictured.toJson())})},
        {"products.update of a record without id",
         [](R& r) { return done(r.products->update(product("", std::nullopt))); },
         log({cmd("update", "product", "", std::nullopt,
                  withoutKey(product("", std::nullopt).toJson(), "images"))})},
        {"products.reserveStock sends one unit", [](R& r) { return done(r.products->reserveStock("p1", 3)); },
         log({custom("product", "p1", "reserveStock", R"({"quantity":1})")})},
        {"products.restoreStock", [](R& r) { return done(r.products->restoreStock("p1", 2)); },
         log({custom("product", "p1", "restoreStock", R"({"quantity":2})")})},
        {"products.applyStockDelta", [](R& r) { return done(r.products->applyStockDelta("p1", -2)); },
         log({custom("product", "p1", "applyStockDelta", R"({"delta":-2})")})},
        {"products.addIngredientToProduct",
         [](R& r) { return done(r.products->addIngredientToProduct("p1", "i1", 0.25)); },
         log({custom("product", "p1", "addIngredientToProduct",
                     R"({"ingredientId":"i1","quantity":0.25})")})},
        {"products.removeIngredientFromProduct",
         [](R& r) { return done(r.products->removeIngredientFromProduct("p1", "i1")); },
         log({custom("product", "p1", "removeIngredientFromProduct", R"({"ingredientId":"i1"})")})},
        {"products.updateIngredientQuantity",
         [](R& r) { return done(r.products->updateIngredientQuantity("p1", "i1", 0.5)); },
         log({custom("product", "p1", "updateIngredientQuantity",
                     R"({"ingredientId":"i1","quantity":0.5})")})},
        {"products.getIngredientsForProduct",
         [](R& r) { return done(r.products->getIngredientsForProduct("p1")); },
         log({q("getIngredientsForProduct:product", R"({"productId":"p1"})")})},
        {"products.isStockNonNegative", [](R& r) { return done(r.products->isStockNonNegative("p1")); },
         log({q("isStockNonNegative:product", R"({"id":"p1"})")})},
        {"products.areStocksNonNegative asks for each product and its recipe at once",
         [](R& r) {
             // Two products give 2 × 2 = 4 log entries, grouped by product: the stock query and
             // the recipe query of p1, then the same pair for p2. The stock query names its
             // parameter id, the recipe query productId.
             return done(r.products->areStocksNonNegative({"p1", "p2"}));
         },
         log({q("isStockNonNegative:product", R"({"id":"p1"})"),
              q("getIngredientsForProduct:product", R"({"productId":"p1"})"),
              q("isStockNonNegative:product", R"({"id":"p2"})"),
              q("getIngredientsForProduct:product", R"({"productId":"p2"})")})},
        {"products.watchProducts", [](R& r) { return listened(r.products->watchProducts()); },
         log({q("watchProducts:product")})},
        {"products.getNames", [](R& r) { return done(r.products->getNames()); },
         log({once("watchAll:product")})},
        {"ingredients.isStockNonNegative", [](R& r) { return done(r.ingredients->isStockNonNegative("i1")); },
         log({q("isStockNonNegative:ingredient", R"({"id":"i1"})")})},
        {"ingredients.applyStockDelta", [](R& r) { return done(r.ingredients->applyStockDelta("i1", 0.5)); },
         log({custom("ingredient", "i1", "applyStockDelta", R"({"delta":0.5})")})},
        {"ingredients.getNames", [](R& r) { return done(r.ingredients->getNames()); },
         log({once("watchAll:ingredient")})},
        // Reference data.
        {"taxes.watchActiveTaxes", [](R& r) { return listened(r.taxes->watchActiveTaxes()); },
         log({q("watchActiveTaxes:tax", "{}")})},
        {"customers.getCustomerById", [](R& r) { return done(r.customers->getCustomerById("k1")); },
         log({q("getCustomerById:customer", R"({"id":"k1"})")})},
        {"areas.getActiveAreas", [](R& r) { return done(r.areas->getActiveAreas()); },
         log({q("getActiveAreas:area")})},
        // Waste, purchases, returns, movements.
        {"mermas.getAll takes the live query's first list", [](R& r) { return done(r.mermas->getAll()); },
         log({q("watchAll:merma")})},
        {"mermas.createMerma",
         [](R& r) {
             // Two things called entityType meet here. The command's own is "merma" with a null
             // entityId, while the data has the item written off, "ingredient" with id i1. The two
             // empty fields of NewMerma have no key in the data.
             return done(
                 r.mermas->createMerma(NewMerma{StockEntityType::ingredient, "i1", MermaReason::expired, 1.5,
                                                std::nullopt, "u1", std::nullopt}));
         },
         log({custom(
             "merma", std::nullopt, "createMerma",
             R"({"entityType":"ingredient","entityId":"i1","reason":"expired","quantity":1.5,"userId":"u1"})")})},
        {"mermas.deleteById", [](R& r) { return done(r.mermas->deleteById("m1")); },
         log({cmd("delete", "merma", "m1", std::nullopt, Json())})},
        {"mermas.watchAllMermas without filters", [](R& r) { return listened(r.mermas->watchAllMermas({})); },
         log({q("watchAllMermas:merma", "{}")})},
        {"mermas.watchAllMermas with filters",
         [](R& r) {
             // The search text "x" is set, yet the expected params hold only the reason and the
             // entity type. The two empty filters in front have no key either, so without filters
             // the query is sent with {}.
             return listened(r.mermas->watchAllMermas(
                 {std::nullopt, std::nullopt, MermaReason::damaged, StockEntityType::product, QString("x")}));
         },
         log({q("watchAllMermas:merma", R"({"reason":"damaged","entityType":"product"})")})},
        {"purchases.createPurchase names no supplier",
         [](R& r) {
             // An item names either an ingredient or a product, and the id that is missing has no
             // key. The std::nullopt after the items adds none either, while the turn, being set,
             // appears as workingTurnId.
             return done(
                 r.purchases->createPurchase({{PurchaseItemInput{std::nullopt, QString("p1"), 2.0, 1.25}},
                                              std::nullopt,
                                              "u1",
                                              QString("t1")}));
         },
         log({custom(
             "purchase", std::nullopt, "createPurchase",
             R"({"userId":"u1","workingTurnId":"t1","items":[{"productId":"p1","quantity":2.0,"unitaryPriceBuy":1.25}]})")})},
        {"purchases.updatePurchase sends the id in the data",
         [](R& r) {
             // The purchase's id is expected inside the data, with entityId null, which is the
             // reverse of products and carts. The item is the counterpart of the one above: it
             // names an ingredient, so productId is the key that is missing.
             return done(r.purchases->updatePurchase(
                 "pu1", {PurchaseItemInput{QString("i1"), std::nullopt, 1.0, 3.0}}, QString("n")));
         },
         log({custom(
             "purchase", std::nullopt, "updatePurchase",
             R"({"id":"pu1","notes":"n","items":[{"ingredientId":"i1","quantity":1.0,"unitaryPriceBuy":3.0}]})")})},
        {"purchases.getPurchaseWithItems",
         [](R& r) { return done(r.purchases->getPurchaseWithItems("pu1")); },
         log({q("getPurchaseWithItems:purchase", R"({"id":"pu1"})")})},
        {"purchases.watchAllPurchases", [](R& r) { return listened(r.purchases->watchAllPurchases({})); },
         log({q("watchAllPurchases:purchase", R"({"searchQuery":null})")})},
        {"returns.createReturn",
         [](R& r) {
             // The quantity is a whole number here, and the line refers to the sale's item si1,
             // not to a product. The std::nullopt between the reason and the user leaves no key.
             return done(r.returns->createReturn(
                 NewReturn{"s1", {ReturnItemInput{"si1", 2}}, ReturnReason::damaged, std::nullopt, "u1"}));
         },
         log({custom(
             "return", std::nullopt, "createReturn",
             R"({"saleId":"s1","reason":"damaged","userId":"u1","items":[{"saleItemId":"si1","quantity":2}]})")})},
        {"returns.watchAllReturns",
         [](R& r) {
             // The first three filters are empty and have no key. The search text is sent, unlike
             // in mermas.watchAllMermas, where the same kind of filter is dropped.
             return listened(r.returns->watchAllReturns(
                 {std::nullopt, std::nullopt, std::nullopt, QString("u1"), QString("x")}));
         },
         log({q("watchAllReturns:return", R"({"userId":"u1","searchQuery":"x"})")})},
        {"returns.watchReturnsSummary",
         [](R& r) { return listened(r.returns->watchReturnsSummary(mayFirst(), std::nullopt)); },
         log({q("watchReturnsSummary:return", R"({"startDate":"2024-05-01T00:00:00.000"})")})},
        {"movements.getAll", [](R& r) { return done(r.movements->getAll()); },
         log({q("watchAll:stockMovement")})},
        {"movements.watchAllMovements",
         [](R& r) {
             // Only the third filter is set. It is sent under the enumerator's name, "out", and
             // the two empty ones have no key.
             return listened(r.movements->watchAllMovements({std::nullopt, std::nullopt, MovementType::out}));
         },
         log({q("watchAllMovements:stockMovement", R"({"movementType":"out"})")})},
        // Expenses.
        {"expenses.watchAllExpenses without filters",
         [](R& r) { return listened(r.expenses->watchAllExpenses({})); },
         log({q("watchAllExpenses:expense", R"({"searchQuery":null})")})},
        {"expenses.watchExpensesByCategory",
         [](R& r) { return listened(r.expenses->watchExpensesByCategory(std::nullopt, std::nullopt)); },
         log({q("watchExpensesByCategory:expense", "{}")})},
        {"expenses.watchExpensesByDay",
         [](R& r) { return listened(r.expenses->watchExpensesByDay(mayFirst(), mayLast())); },
         log({q("watchExpensesByDay:expense", mayParams)})},
        {"fixedExpenses.getActiveFixedExpenses",
         [](R& r) { return done(r.fixedExpenses->getActiveFixedExpenses()); },
         log({once("watchAll:fixedExpense")})},
        {"fixedExpenses.updateActive", [](R& r) { return done(r.fixedExpenses->updateActive("f1", false)); },
         log({custom("fixedExpense", std::nullopt, "updateActive", R"({"id":"f1","active":false})")})},
        {"fixedExpenses.updateLastGeneratedDate",
         [](R& r) { return done(r.fixedExpenses->updateLastGeneratedDate("f1", mayFirst())); },
         log({custom("fixedExpense", std::nullopt, "updateLastGeneratedDate",
                     R"({"id":"f1","date":"2024-05-01T00:00:00.000"})")})},
        {"fixedExpenses.watchAllFixedExpenses",
         [](R& r) {
             // Of the two empty filters, one still shows up: searchQuery is expected as null, the
             // other has no key. fixedExpenses.getActiveFixedExpenses above takes another way and
             // expects the one-shot query for the whole list, with no params for active.
             return listened(r.fixedExpenses->watchAllFixedExpenses({true, std::nullopt, std::nullopt}));
         },
         log({q("watchAllFixedExpenses:fixedExpense", R"({"active":true,"searchQuery":null})")})},
        // Users.
        {"users.login", [](R& r) { return done(r.users->login("Ana", "x")); },
         log({custom("user", std::nullopt, "login", R"({"name":"Ana","password":"x"})")})},
        {"users.verifyPassword", [](R& r) { return done(r.users->verifyPassword("u1", "x")); },
         log({custom("user", "u1", "verifyPassword", R"({"password":"x"})")})},
        {"users.changePassword", [](R& r) { return done(r.users->changePassword("u1", "y")); },
         log({custom("user", "u1", "changePassword", R"({"password":"y"})")})},
        {"users.setPassword", [](R& r) { return done(r.users->setPassword(std::nullopt, "u1", "y")); },
         log({custom("user", "u1", "changePassword", R"({"password":"y"})")})},
        {"users.hasAdmin", [](R& r) { return done(r.users->hasAdmin()); }, log({q("hasAdmin:user")})},
        {"users.getModulesForUser", [](R& r) { return done(r.users->getModulesForUser("u1")); },
         log({q("getModulesForUser:user", R"({"userId":"u1"})")})},
        {"users.getAreasForUser", [](R& r) { return done(r.users->getAreasForUser("u1")); },
         log({q("getAreasForUser:user", R"({"userId":"u1"})")})},
        {"users.getUserWithModules of an unknown user",
         [](R& r) { return done(r.users->getUserWithModules("u1")); },
         log({once("getById:user", R"({"id":"u1"})")})},
        {"users.getUsersWithModules of nobody", [](R& r) { return done(r.users->getUsersWithModules()); },
         log({once("watchAll:user")})},
        {"users.watchUsersWithModules", [](R& r) { return listened(r.users->watchUsersWithModules()); },
         log({q("watchAll:user")})},
        {"users.replaceModules",
         [](R& r) {
             // Modules are sent as names and in the order given. The command carries the full
             // list, as replaceUserAreas does for areas.
             return done(r.users->replaceModules("u1", {BrixoModules::pos, BrixoModules::inventory}));
         },
         log({custom("user", "u1", "replaceModules", R"({"modules":["pos","inventory"]})")})},
        {"users.replaceUserAreas", [](R& r) { return done(r.users->replaceUserAreas("u1", {"a1"})); },
         log({custom("user", "u1", "replaceUserAreas", R"({"areaIds":["a1"]})")})},
        {"users.updateAvatarPath without avatar",
         [](R& r) { return done(r.users->updateAvatarPath("u1", std::nullopt)); },
         log({custom("user", "u1", "updateAvatarPath", R"({"avatarPath":null})")})},
        {"users.saveUser of a stored user replaces its areas",
         [](R& r) {
             // One call sends two commands, in this order: the update with the user's name, role
             // and modules, then replaceUserAreas. The second is expected even for an empty list,
             // as [], so that a user without areas loses the old ones. The empty string after the
             // name leaves no key in the update, and the id appears both in entityId and in the
             // data.
             return done(r.users->saveUser(
                 std::nullopt,
                 UserSave{QString("u1"), "Ana", "", UserRole::manager, {BrixoModules::pos}, {}}));
         },
         log({cmd("update", "user", "u1", std::nullopt,
                  Json::parse(R"({"id":"u1","name":"Ana","role":"manager","modules":["pos"]})")),
              custom("user", "u1", "replaceUserAreas", R"({"areaIds":[]})")})},
        {"users.deleteUser", [](R& r) { return done(r.users->deleteUser(std::nullopt, "u1")); },
         log({cmd("delete", "user", "u1", std::nullopt, Json())})},
        {"users.getAllUserAreas of nobody", [](R& r) { return done(r.users->getAllUserAreas()); },
         log({once("watchAll:user")})},
        // Settings, audit, exchange rates.
        {"settings.set", [](R& r) { return done(r.settings->set("businessName", "Brixo")); },
         log({custom("appSetting", std::nullopt, "setSetting",
                     R"({"key":"businessName","value":"Brixo"})")})},
        {"settings.set of a device-local key sends nothing",
         [](R& r) { return done(r.settings->set("themeMode", "dark")); }, log({})},
        {"settings.remove", [](R& r) { return done(r.settings->remove("businessLogo")); },
         log({cmd("delete", "appSetting", "businessLogo", std::nullopt, Json())})},
        {"settings.remove of a device-local key sends nothing",
         [](R& r) { return done(r.settings->remove("locale")); }, log({})},
        {"settings.watchAll", [](R& r) { return listened(r.settings->watchAll()); },
         log({q("getAllSettings:appSetting")})},
        {"auditLogs.getAll", [](R& r) { return done(r.auditLogs->getAll()); }, log({q("watchAll:auditLog")})},
        {"auditLogs.watchAllLogs without filters",
         [](R& r) { return listened(r.auditLogs->watchAllLogs({})); },
         log({q("watchAllLogs:auditLog", R"({"searchQuery":null,"limit":100})")})},
        {"auditLogs.watchAllLogs with filters",
         [](R& r) {
             // The caller's limit of 20 does not reach the request: the expected limit is 100, the
             // same as in the case without filters. The empty filter after the start date has no
             // key, whereas a missing search text is sent as null in the case above.
             return listened(r.auditLogs->watchAllLogs(
                 {AuditAction::sale, mayFirst(), std::nullopt, QString("u1"), QString("caja"), 20}));
         },
         log({q(
             "watchAllLogs:auditLog",
             R"({"startDate":"2024-05-01T00:00:00.000","action":"sale","userId":"u1","searchQuery":"caja","limit":100})")})},
        {"exchangeRates.getAll", [](R& r) { return done(r.exchangeRates->getAll()); },
         log({q("watchAll:exchangeRate")})},
    };
}

// Runs the whole table in one test, so a single set of repositories serves all cases, one after
// the other. The hand-written rows run first, then the generic ones. A row has to hold no matter
// what earlier rows did to the repositories, for example the values that the settings cases write.
TEST_F(RemoteRepositoryTest, EveryOperationSendsItsExactRequest) {
    std::vector<Case> cases = operationCases();
    // Adds a repository's four generic rows to the table. family() names them by the operation
    // alone, so the prefix tells them apart in a failure message: "sales" and "getAll" become
    // "sales.getAll". The rows come in by value, so they can be changed and moved on.
    auto addFamily = [&cases](const char* repo, std::vector<Case> generic) {
        for (Case& c : generic) {
            static std::vector<std::string> names;
            names.push_back(std::string(repo) + "." + c.name);
            c.name = names.back().c_str();
            cases.push_back(std::move(c));
        }
    };
    // The first argument is only a label, the second is the entity name that the requests must
    // contain; they may differ, as "turns" and "workingTurn" do. The 17 calls add 17 × 4 = 68
    // rows. The other seven repositories have only rows of their own above; mermas, movements,
    // auditLogs and exchangeRates, for instance, expect getAll to send the query without the once
    // flag.
    addFamily("sales", family("sale", &R::sales));
    addFamily("purchases", family("purchase", &R::purchases));
    addFamily("returns", family("return", &R::returns));
    addFamily("products", family("product", &R::products));
    addFamily("ingredients", family("ingredient", &R::ingredients));
    addFamily("comandas", family("comanda", &R::comandas));
    addFamily("turns", family("workingTurn", &R::turns));
    addFamily("users", family("user", &R::users));
    addFamily("areas", family("area", &R::areas));
    addFamily("taxes", family("tax", &R::taxes));
    addFamily("currencies", family("currency", &R::currencies));
    addFamily("customers", family("customer", &R::customers));
    addFamily("suppliers", family("supplier", &R::suppliers));
    addFamily("productCategories", family("productCategory", &R::productCategories));
    addFamily("expenseCategories", family("expenseCategory", &R::expenseCategories));
    addFamily("expenses", family("expense", &R::expenses));
    addFamily("fixedExpenses", family("fixedExpense", &R::fixedExpenses));
    for (const Case& c : cases) {
        // All rows fail at the same EXPECT below, so the name in the trace is what tells which
        // operation is meant.
        SCOPED_TRACE(c.name);
        // Has to come before the call, or the requests of earlier rows would count for this one.
        // It is set to an empty array and not to a default Json, which would be null and would not
        // equal the [] expected from an operation that sends nothing.
        remote.log = Json::array();
        // Blocks until the call is done, so the log is complete when it is compared. The rows
        // built with listened() never suspend and are finished at once; those built with done()
        // may take several steps.
        QCoro::waitFor(c.call(repos));
        // EXPECT rather than ASSERT lets the rest of the table run after a failure, so one run
        // shows every row that differs. Both logs are printed in full, because sameJson gives only
        // a yes or no.
        EXPECT_TRUE(sameJson(remote.log, c.expected))
            << "sent " << remote.log.dump() << "\nexpected " << c.expected.dump();
    }
}

} // namespace
} // namespace brixo::test
