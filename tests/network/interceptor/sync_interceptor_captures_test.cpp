/*
 * Pins down what the interceptor's captures for single entities put out: entity type, operation,
 * payload keys in order, audit action and audit details. Creates and updates run from a table of
 * cases, and deletes from a table of member function pointers, each case starting with an emptied
 * journal. A capture made for a signed-in user yields two entries, the audit create first and the
 * entity change second, and the indexes throughout rely on that. The user and working turn tests
 * store a row first, because those captures take their data from the database.
 */
#include "data/records/currency.h"
#include "data/records/customer.h"
#include "data/records/expense.h"
#include "data/records/fixed_expense.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_category.h"
#include "data/records/supplier.h"
#include "data/records/tax.h"
#include "data/records/user.h"
#include "interceptor_fixture.h"

namespace brixo {
namespace {

using test::InterceptorTest;
using test::keysOf;
using test::payloadOf;

// A fixed instant keeps the records the same on each run, whatever the clock says.
const QDateTime created = QDateTime::fromSecsSinceEpoch(1714571107);

// One row of the table test: how to make a capture, and what its audit entry and its change must
// hold.
struct CaptureCase {
    const char* name;
    // The capture is made only when the test calls this with the fixture's interceptor, so the
    // table can be built without one.
    std::function<Capture(const SyncInterceptor&)> make;
    QString entityType;
    // The operation of the entity change. It can differ from the audit action: cancelling a
    // comanda is an "update" here and "comandaCancel" in the audit.
    QString opType;
    // Compared as a list, so a key in another position fails as much as a missing one.
    std::vector<std::string> keys;
    QString action;
    // Without a value the test expects a JSON null in the audit entry, not a missing key.
    std::optional<QString> details;
};

// The lambdas that use a record copy it, because the locals here are gone by the time the test
// calls them. Several records leave optional fields unset on purpose: the customer has no phone,
// yet "phone" is among its expected keys, so unset fields must still be sent.
std::vector<CaptureCase> upsertCases() {
    const Currency currency{"cu1", "USD", "Dólar", 17.5, "$", false};
    const Customer customer{.id = "c1", .name = "Luis", .defaultDiscountValue = 0.0, .createdAt = created};
    // The audit text shows amounts with two decimals, so 250.5 reads "250.50" and 1000.0 reads
    // "1000.00".
    const Expense expense{"e1", "Luz", "Recibo", 250.5, "u1", created};
    const FixedExpense fixed{"f1", "Renta", "Local",      1000.0,       "u1", FixedExpenseFrequency::monthly,
                             1,    "{}",    std::nullopt, std::nullopt, true, created};
    const ProductCategory category{.id = "pc1", .name = "Bebidas", .createdAt = created};
    const Supplier supplier{.id = "s1", .name = "Lala", .createdAt = created};
    const Tax tax{.id = "t1", .name = "IVA", .rate = 16.0, .isActive = true, .createdAt = created};
    // A second rate shows that the fraction survives in the audit text: 8.5 gives "8.5%", and 16.0
    // gives "16.0%" rather than "16%".
    const Tax reduced{.id = "t2", .name = "IEPS", .rate = 8.5, .isActive = true, .createdAt = created};
    const Ingredient ingredient{.id = "i1",
                                .name = "Harina",
                                .code = "H1",
                                .unitaryPriceBuy = 1.0,
                                .stock = 2.5,
                                .stockMin = 0.0,
                                .unit = UnitType::kg,
                                .createdAt = created};
    const Product product{.id = "p1",
                          .name = "Pan",
                          .code = "P1",
                          .unitaryPriceBuy = 1.0,
                          .unitaryPriceSell = 2.0,
                          .stock = 5,
                          .stockMin = 1,
                          .active = true,
                          .createdAt = created};
    // Direct creates and updates of an item carry "images" and no timestamps. The item rows that
    // follow a purchase are the other way round, with timestamps and without "images".
    const std::vector<std::string> ingredientKeys{
        "id", "name", "code", "unitaryPriceBuy", "stock", "stockMin", "description", "unit", "images"};
    const std::vector<std::string> productKeys{
        "id",     "name",     "code",        "unitaryPriceBuy", "unitaryPriceSell",
        "stock",  "stockMin", "description", "active",          "images",
        "areaId", "taxId",    "categoryId"};
    return {
        {"currency",
         [=](const SyncInterceptor& s) { return s.syncCurrency(currency); },
         "currency",
         "create",
         {"id", "code", "name", "exchangeRate", "symbol", "isBase"},
         "create",
         "USD - Dólar"},
        {"customer",
         [=](const SyncInterceptor& s) { return s.syncCustomer(customer, true); },
         "customer",
         "update",
         {"id", "name", "phone", "email", "address", "notes", "defaultDiscountType", "defaultDiscountValue"},
         "update",
         "Luis"},
        {"expense",
         [=](const SyncInterceptor& s) { return s.syncExpense(expense); },
         "expense",
         "create",
         {"id", "category", "description", "amount", "userId", "createdAt"},
         "create",
         "Luz: 250.50"},
        {"fixedExpense",
         [=](const SyncInterceptor& s) { return s.syncFixedExpense(fixed, true); },
         "fixedExpense",
         "update",
         {"id", "category", "description", "amount", "userId", "frequency", "frequencyInterval",
          "scheduleData", "lastGeneratedDate", "endDate", "active", "createdAt"},
         "update",
         "Renta: 1000.00"},
        {"productCategory",
         [=](const SyncInterceptor& s) { return s.syncProductCategory(category); },
         "productCategory",
         "create",
         {"id", "name", "iconCode", "colorValue", "createdAt"},
         "create",
         "Bebidas"},
        {"supplier",
         [=](const SyncInterceptor& s) { return s.syncSupplier(supplier); },
         "supplier",
         "create",
         {"id", "name", "contact", "phone", "email", "address", "notes"},
         "create",
         "Lala"},
        {"tax",
         [=](const SyncInterceptor& s) { return s.syncTax(tax); },
         "tax",
         "create",
         {"id", "name", "rate", "isActive", "startDate", "endDate", "note"},
         "create",
         "IVA - 16.0%"},
        {"taxFraction",
         [=](const SyncInterceptor& s) { return s.syncTax(reduced, true); },
         "tax",
         "update",
         {"id", "name", "rate", "isActive", "startDate", "endDate", "note"},
         "update",
         "IEPS - 8.5%"},
        {"ingredientCreate", [=](const SyncInterceptor& s) { return s.syncIngredientCreate(ingredient); },
         "ingredient", "create", ingredientKeys, "create", "Harina"},
        {"ingredientUpdate", [=](const SyncInterceptor& s) { return s.syncIngredientUpdate(ingredient); },
         "ingredient", "update", ingredientKeys, "update", "Harina"},
        {"productCreate", [=](const SyncInterceptor& s) { return s.syncProductCreate(product); }, "product",
         "create", productKeys, "create", "Pan"},
        {"productUpdate", [=](const SyncInterceptor& s) { return s.syncProductUpdate(product); }, "product",
         "update", productKeys, "update", "Pan"},
        {"comandaPriority",
         [](const SyncInterceptor& s) { return s.syncComandaPriorityUpdate("k1", 3); },
         "comanda",
         "update",
         {"id", "priority"},
         "comandaUpdate",
         "Prioridad: 3"},
        {"comandaStatus",
         [](const SyncInterceptor& s) { return s.syncComandaStatusUpdate("k1", ComandaStatus::listo); },
         "comanda",
         "update",
         {"id", "status"},
         "comandaUpdate",
         "Nuevo estado: listo"},
        {"comandaStatusDependency",
         [](const SyncInterceptor& s) {
             // The final true asks for the dependency to be sent even though there is none. The
             // key then appears in the payload, while the plain status case above has no such key;
             // a receiver can tell "no dependency" from "not mentioned".
             return s.syncComandaStatusUpdate("k1", ComandaStatus::pendiente, std::nullopt, true);
         },
         "comanda",
         "update",
         {"id", "status", "dependsOnProductId"},
         "comandaUpdate",
         "Nuevo estado: pendiente"},
        {"comandaCancel",
         [](const SyncInterceptor& s) { return s.syncComandaCancel("k1", "Sin existencias"); },
         "comanda",
         "update",
         {"id", "status", "cancellationReason"},
         "comandaCancel",
         "Sin existencias"},
    };
}

TEST_F(InterceptorTest, CapturesCarryTheirKeysAuditActionsAndDetails) {
    mode.setMode(SyncOperationMode::server);
    for (const CaptureCase& c : upsertCases()) {
        SCOPED_TRACE(c.name);
        // Emptying the journal gives each case its entries at 0 and 1. The audit_logs table is
        // left alone, as nothing here counts its rows.
        db.execute("DELETE FROM sync_logs");
        // capture() gives back the failure's text, so an empty result means the step went through.
        // A failed ASSERT ends the whole test, and the trace above names the case it stopped at.
        ASSERT_EQ(capture(c.make(interceptor)), "");
        const std::vector<SyncLog> entries = journal();
        // Has to hold before the entries are indexed; one row fewer would make entries[1] an
        // access past the end.
        ASSERT_EQ(entries.size(), 2u);
        const Json audit = payloadOf(entries[0]);
        EXPECT_EQ(audit["action"], c.action.toStdString());
        EXPECT_EQ(audit["entityType"], c.entityType.toStdString());
        // A default-built Json is null, which is what absent details must look like.
        EXPECT_EQ(audit["details"], c.details ? Json(c.details->toStdString()) : Json());
        EXPECT_EQ(entries[1].entityType, c.entityType);
        EXPECT_EQ(entries[1].opType, c.opType);
        EXPECT_EQ(keysOf(payloadOf(entries[1])), c.keys);
    }
}

// The table test compares keys only, so the values are checked here. Both captures stay in one
// journal as audit, change, audit, change, which puts the changes at 1 and 3.
TEST_F(InterceptorTest, ComandaCaptureValues) {
    mode.setMode(SyncOperationMode::server);
    ASSERT_EQ(capture(interceptor.syncComandaCancel("k1", "Sin existencias")), "");
    ASSERT_EQ(capture(interceptor.syncComandaStatusUpdate("k1", ComandaStatus::pendiente, "p9", true)), "");
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 4u);
    // The caller gives only an id and a reason; the capture itself adds the status "cancelado".
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(payloadOf(entries[1]),
              (Json{{"id", "k1"}, {"status", "cancelado"}, {"cancellationReason", "Sin existencias"}}));
    // With a product id and the flag set, the dependency carries that id as its value.
    EXPECT_EQ(payloadOf(entries[3]),
              (Json{{"id", "k1"}, {"status", "pendiente"}, {"dependsOnProductId", "p9"}}));
}

TEST_F(InterceptorTest, DeleteCapturesAuditWithoutDetailsAndCarryNoData) {
    mode.setMode(SyncOperationMode::server);
    using Make = Capture (SyncInterceptor::*)(const QString&) const;
    // The delete captures share one signature, an id in and a Capture out, so one pointer type can
    // hold them and a new entity needs just one more row.
    const std::vector<std::pair<Make, QString>> cases{
        {&SyncInterceptor::syncCurrencyDelete, "currency"},
        {&SyncInterceptor::syncCustomerDelete, "customer"},
        {&SyncInterceptor::syncExpenseDelete, "expense"},
        {&SyncInterceptor::syncFixedExpenseDelete, "fixedExpense"},
        {&SyncInterceptor::syncMermaDelete, "merma"},
        {&SyncInterceptor::syncProductCategoryDelete, "productCategory"},
        {&SyncInterceptor::syncPurchaseDelete, "purchase"},
        {&SyncInterceptor::syncSaleReturnDelete, "saleReturn"},
        {&SyncInterceptor::syncSaleDelete, "sale"},
        {&SyncInterceptor::syncSupplierDelete, "supplier"},
        {&SyncInterceptor::syncTaxDelete, "tax"},
        {&SyncInterceptor::syncUserDelete, "user"}};
    for (const auto& [make, entityType] : cases) {
        SCOPED_TRACE(entityType.toStdString());
        db.execute("DELETE FROM sync_logs");
        // The test stores no entity "x1": a delete capture works from the id alone and needs no
        // row to read.
        ASSERT_EQ(capture((interceptor.*make)("x1")), "");
        const std::vector<SyncLog> entries = journal();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(payloadOf(entries[0])["action"], "delete");
        // The key is there with a null value, since a delete has nothing to describe beyond its
        // entity type and id.
        EXPECT_EQ(payloadOf(entries[0])["details"], Json());
        EXPECT_EQ(entries[1].entityType, entityType);
        EXPECT_EQ(entries[1].entityId, "x1");
        EXPECT_EQ(entries[1].opType, "delete");
        // The id travels in the entry's own column, and the payload is an empty object rather than
        // an empty text, so it still parses as JSON.
        EXPECT_EQ(entries[1].payload, "{}");
    }
}

// The user handed in may still hold the plain password of a create: the capture reads the stored row.
TEST_F(InterceptorTest, UserCaptureSendsStoredModulesAndNoPassword) {
    // As a client the capture goes out as commands, so the test can look at the full text that
    // would leave this PC: the audit create at 0 and the user at 1.
    mode.setMode(SyncOperationMode::client);
    db.addUser("u2", "Beto");
    // The modules exist only as permission rows. The user handed in below lists none, so finding
    // "pos" and "reports" in the payload proves they came from the database.
    db.execute(
        "INSERT INTO permissions (id, user_id, module) VALUES ('m1', 'u2', 'pos'), ('m2', 'u2', 'reports')");
    // The password is a word that occurs nowhere else in the test's data, which makes any trace of
    // it in a command or a log line easy to find.
    const User handed{
        .id = "u2", .name = "Beto", .password = "secreto", .role = UserRole::cashier, .createdAt = created};
    ASSERT_EQ(capture(interceptor.syncUser(handed)), "");
    ASSERT_EQ(gateway.sent.size(), 2u);
    const Json data = *gateway.sent[1].data();
    // The exact key list also keeps out fields added to the record later, until someone decides
    // here that they may be sent.
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"id", "name", "role", "avatarPath", "modules"}));
    EXPECT_EQ(data["modules"], (Json{"pos", "reports"}));
    // Both commands are searched, because the audit details could give the password away as well
    // as the user's data.
    for (const Command& command : gateway.sent) {
        EXPECT_FALSE(command.toString().contains("secreto"));
        EXPECT_FALSE(command.toString().contains("password"));
    }
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains("secreto"));
}

TEST_F(InterceptorTest, WorkingTurnOpenSendsTheStoredTurn) {
    mode.setMode(SyncOperationMode::server);
    // The capture below is given only the id "w1", so the cash, notes and start time it reports
    // must come from this row.
    db.execute(
        "INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash, accumulated_sales, "
        "notes) VALUES ('w1', 'u1', 1714571107, 100.0, 0.0, 'Mañana')");
    ASSERT_EQ(capture(interceptor.syncWorkingTurnOpen("w1")), "");
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(payloadOf(entries[0])["action"], "openWorkingTurn");
    EXPECT_EQ(payloadOf(entries[0])["details"], "Efectivo inicial: 100.00");
    const Json turn = payloadOf(entries[1]);
    EXPECT_EQ(entries[1].opType, "create");
    EXPECT_EQ(turn["initialCash"], 100.0);
    EXPECT_EQ(turn["notes"], "Mañana");
    // The time is sent as local time with milliseconds and no offset. The expected text is worked
    // out from the same epoch seconds, so the test passes in any time zone.
    EXPECT_EQ(turn["startTime"], QDateTime::fromSecsSinceEpoch(1714571107)
                                     .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                     .toStdString());

    // A turn that is not stored fails the step.
    EXPECT_EQ(capture(interceptor.syncWorkingTurnOpen("w9")), "Turno no encontrado: w9");
    // Still the two entries of "w1": the failed capture added neither an audit entry nor a change.
    EXPECT_EQ(journal().size(), 2u);
}

} // namespace
} // namespace brixo
