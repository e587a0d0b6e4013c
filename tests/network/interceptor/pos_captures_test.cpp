/*
 * Checks what the point of sale's captures put into the sync journal, the audit log and the
 * broadcasts. A table test compares the entity ids and data keys of single captures against seeded
 * rows. The other tests run real writes and hand their captures to commit, which carries them out
 * inside the same transaction; they then compare the stored payloads, the order of entries and the
 * audit text. The last one shows that a failing capture undoes the write along with its journal
 * entries.
 */
#include "core/l10n/l10n.h"
#include "network/commands/sync_date.h"
#include "pos_stock_capture_fixture.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::changeLine;
using test::keyList;

class PosCapturesTest : public test::PosStockCaptureTest {
protected:
    // The point of sale's rows with fixed ids, so that the captured entity ids can be compared.
    void seedPointOfSale();

    // Returns the first column of each row in the query's order, so callers that compare positions
    // need an ORDER BY.
    QStringList idsOf(const QString& sql, const std::vector<SqlValue>& args = {}) {
        QStringList ids;
        for (const SqlRow& row : db.run([&](Connection& c) { return c.select(sql, args); }))
            ids.append(dao::textValue(row.value(0)));
        return ids;
    }
};

// Parents go in before the rows that name them: the turn, area and pre-sale before the comanda,
// and the sale before its line. The short ids reappear in the expected strings of the table test.
void PosCapturesTest::seedPointOfSale() {
    db.addProduct("p1", 10);
    db.addWorkingTurn("t1", "u1");
    db.addArea("a1");
    db.addCartInstance("c1", "u1");
    db.addPreSale("ps1", "c1");
    db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
               "VALUES ('k1', 'a1', 'ps1', 't1', 'pendiente')");
    db.execute(
        "INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('ki1', 'k1', 'p1', 2)");
    db.execute("INSERT INTO sales (id, total, amount_paid, change, working_turn_id, payment_method) "
               "VALUES ('s1', 13, 20, 7, 't1', 'Efectivo')");
    db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
               "VALUES ('si1', 's1', 'p1', 2, 6.5, 13)");
}

// "<op> <entityType> <entityId> <data keys>" of each entity change a capture records on a server.
QStringList entityChanges(const CapturedChanges& changes) {
    // Follows the order of the journal, so the expected lists also fix which change comes first,
    // such as a comanda before its lines.
    QStringList lines;
    for (const CommittedChange& change : changes.journalled) {
        const Operation& operation = change.operation;
        // Audit entries are left out because their ids are generated, so a fixed expected string
        // couldn't name them.
        if (operation.entityType() == QLatin1String("auditLog"))
            continue;
        // An operation without data shows "-" in place of its keys, as in "delete cartInstance c1
        // -".
        lines.append(changeLine(toName(operation.type()), operation.entityType(), operation.entityId()) +
                     QLatin1Char(' ') +
                     (operation.data() ? keyList(*operation.data()) : QStringLiteral("-")));
    }
    return lines;
}

// The capture is held as a function, so it is made when the loop reaches the case, after the rows
// have been seeded.
struct KeysCase {
    const char* name;
    std::function<Capture(const SyncInterceptor&)> capture;
    QStringList expected;
};

// The text is compared as a whole, so the order of the keys counts as well as their presence.
const QString saleKeys =
    "id,total,paymentMethod,amountPaid,change,evidence,workingTurnId,servedByUserId,createdAt,"
    "currencyId,exchangeRate,subtotal,discount,discountType,discountValue,taxRate,taxAmount,"
    "taxBreakdown,customerId";
// Shared by the turn total and the turn close, which send the same set of keys.
const QString turnKeys =
    "id,openedByUserId,closedByUserId,startTime,endTime,initialCash,accumulatedSales,declaredCash,notes";

TEST_F(PosCapturesTest, EachCaptureSendsItsKeysUnderItsEntityIds) {
    // A case may expect several changes: the comanda and the sale each record their own row first
    // and then one change for the line that belongs to it.
    const std::vector<KeysCase> cases{
        {"cart line",
         [](const SyncInterceptor& i) {
             // A cart line has no id of its own here; its entity id joins the tab and the product,
             // giving c1_p1.
             return i.syncCartItemUpsert({"c1", "p1", 2, "sin sal"});
         },
         {"update cartItem c1_p1 cartInstanceId,productId,quantity,discountType,discountValue,sendStrategy,"
          "dependsOnProductId,notes"}},
        {"new tab",
         [](const SyncInterceptor& i) { return i.syncCartInstanceCreate("c2", "Mesa 2", "u1"); },
         {"create cartInstance c2 id,userId,name,isActive,discountType,discountValue,createPreSale"}},
        {"tab update",
         [](const SyncInterceptor& i) { return i.syncCartInstanceUpdate("c1"); },
         {"update cartInstance c1 id,userId,name,isActive,discountType,discountValue"}},
        {"tab delete",
         [](const SyncInterceptor& i) { return i.syncCartInstanceDelete("c1"); },
         {"delete cartInstance c1 -"}},
        {"pre-sale",
         [](const SyncInterceptor& i) { return i.syncPreSaleCreate("ps1"); },
         {"create preSale ps1 id,cartInstanceId,saleId,status,createdAt"}},
        {"pre-sale paid",
         [](const SyncInterceptor& i) { return i.syncPreSalePaid("ps1"); },
         {"update preSale ps1 id,saleId,cartInstanceId,status"}},
        {"comanda",
         [](const SyncInterceptor& i) { return i.syncComandaCreate("k1"); },
         {"create comanda k1 id,areaId,preSaleId,saleId,workingTurnId,status,priority,turnNumber,"
          "dependsOnProductId,cancellationReason,createdAt",
          "create comandaItem ki1 id,comandaId,productId,quantity,notes"}},
        {"comanda line with notes",
         [](const SyncInterceptor& i) {
             // This case and the next both pass the note "x", but only this one, with the closing
             // true, sends the notes key.
             return i.syncComandaItemUpdate({"k1", "ki1", "p1", 3, "x", true});
         },
         {"update comandaItem ki1 id,comandaId,productId,quantity,notes"}},
        {"comanda line without id",
         [](const SyncInterceptor& i) {
             // Without a line id the entity id is made from comanda and product, k1:p1, and the
             // data has no id key either.
             return i.syncComandaItemUpdate({"k1", std::nullopt, "p1", 3, "x"});
         },
         {"update comandaItem k1:p1 comandaId,productId,quantity"}},
        {"sale",
         [](const SyncInterceptor& i) { return i.syncSale("s1"); },
         {"create sale s1 " + saleKeys,
          "create saleItem si1 "
          "id,saleId,productId,quantity,price,total,discountType,discountValue,discountAmount"}},
        {"turn total",
         [](const SyncInterceptor& i) { return i.syncWorkingTurnSalesUpdate("t1"); },
         {"update workingTurn t1 " + turnKeys}},
        {"turn close",
         [](const SyncInterceptor& i) { return i.syncWorkingTurnClose("t1"); },
         {"update workingTurn t1 " + turnKeys}},
    };
    seedPointOfSale();
    // The case name in the message tells which capture failed, since the loop goes on after a
    // mismatch.
    for (const KeysCase& c : cases)
        EXPECT_EQ(entityChanges(record(c.capture(interceptor))), c.expected) << c.name;
}

// The cart notifier's captures after a payment, each step inside the payment's own transaction.
TEST_F(PosCapturesTest, PaymentOnAServerJournalsTurnPreSalesAndSaleLinesUnderTheirOwnIds) {
    // Only the rows that exist before a payment are added by hand; the sale, its lines and the
    // next pre-sale come from the DAOs.
    db.addProduct("p1", 10);
    db.addWorkingTurn("t1", "u1");
    db.addCartInstance("c1", "u1");
    db.addPreSale("ps1", "c1");
    AppDatabase& app = db.app();
    NewSale sale;
    sale.paymentMethod = "Efectivo";
    // The figures agree with each other: two lines of 6.25 make 12.5, and 20 paid less 12.5 leaves
    // 7.5 in change.
    sale.total = 12.5;
    sale.amountPaid = 20.0;
    sale.change = 7.5;
    sale.workingTurnId = "t1";
    sale.servedByUserId = "u1";
    // With the same product on both lines, an id derived from sale and product would be the same
    // twice; the test expects two different line ids.
    sale.items = {{"p1", 1, 6.25, 6.25}, {"p1", 1, 6.25, 6.25}}; // one product on two lines
    QString saleId;
    QString nextPreSaleId;
    // The writes run first and the captures are returned for the same transaction, so they can
    // describe the new sale and pre-sale before these are committed. The order of the returned
    // list is the order of the journal.
    commit([&](Connection& c) {
        saleId = app.salesDao().createSale(c, sale);
        app.preSalesDao().markAsPaid(c, "ps1", saleId);
        app.workingTurnsDao().updateWorkingTurnSales(c, "t1", sale.total);
        nextPreSaleId = app.preSalesDao().createPreSale(c, QString("c1"));
        const SyncInterceptor& i = interceptor;
        return std::vector<Capture>{i.syncWorkingTurnSalesUpdate("t1"), i.syncPreSalePaid("ps1"),
                                    i.syncPreSaleCreate(nextPreSaleId), i.syncSale(saleId)};
    });

    // These ids are generated during the commit, so they are read back in insertion order and then
    // placed in the expected list.
    const QStringList audits = idsOf("SELECT id FROM audit_logs ORDER BY rowid");
    const QStringList lines = idsOf("SELECT id FROM sale_items WHERE sale_id = ? ORDER BY rowid", {saleId});
    // There are three audit rows for four captures. The last one holds the sale's total and
    // payment method, so an audit entry goes ahead of the change it describes, and the turn total
    // has none.
    ASSERT_EQ(audits.size(), 3);
    ASSERT_EQ(lines.size(), 2);
    const QStringList expected{
        "update workingTurn t1",        "create auditLog " + audits[0],    "update preSale ps1",
        "create auditLog " + audits[1], "create preSale " + nextPreSaleId, "create auditLog " + audits[2],
        "create sale " + saleId,        "create saleItem " + lines[0],     "create saleItem " + lines[1]};
    // Nine entries in all: six changes to entities and three audit entries.
    EXPECT_EQ(journalLines(), expected);

    QStringList broadcast;
    for (const auto& event : broadcaster.changes) {
        broadcast.append(changeLine(event.type, event.entityType, event.entityId));
        // The line was appended just before, so the size is the event's position counted from 1:
        // sequence numbers must run from 1 to 9 without a gap.
        EXPECT_EQ(event.seq, broadcast.size());
    }
    EXPECT_EQ(broadcast, expected);

    // Indexes here skip the audit entries: 0 is the turn, 1 the paid pre-sale, 2 the new one, 3
    // the sale, and 4 and 5 its lines.
    const std::vector<Json> data = journalledData();
    // The payload shows the turn after the payment was added to it, 0 + 12.5, so the capture reads
    // the row as the transaction has changed it.
    EXPECT_EQ(data[0]["accumulatedSales"], 12.5);
    EXPECT_EQ(data[0]["openedByUserId"], "u1");
    EXPECT_EQ(data[1]["status"], "paid");
    EXPECT_EQ(data[1]["saleId"], saleId.toStdString());
    EXPECT_EQ(data[2]["status"], "active");
    EXPECT_EQ(data[4]["id"], lines[0].toStdString());
    EXPECT_EQ(data[5]["id"], lines[1].toStdString());
    EXPECT_EQ(lastAuditDetails(), "Total: 12.50 - Método: Efectivo");
}

TEST_F(PosCapturesTest, TabUpdateSendsTheStoredTabWithAClearedDiscountAsNull) {
    // The tab belongs to u2 while u1 is signed in, so the userId in the payload can only come from
    // the stored row.
    db.addUser("u2");
    db.execute("INSERT INTO cart_instances (id, user_id, name, is_active, discount_type, discount_value) "
               "VALUES ('c1', 'u2', 'Mesa 1', 1, 'percentage', 10)");
    commit([&](Connection& c) {
        // The tab starts with a discount of 10 percent, so the null type and the 0.0 checked below
        // prove that the capture ran after this update.
        db.app().cartDao().updateCartInstanceDiscount(c, "c1", std::nullopt, 0.0);
        return std::vector<Capture>{interceptor.syncCartInstanceUpdate("c1")};
    });
    // Compares the entire object: the cleared type has to be sent as an explicit null, because a
    // missing key would not be equal.
    const Json expected = {{"id", "c1"},       {"userId", "u2"},          {"name", "Mesa 1"},
                           {"isActive", true}, {"discountType", nullptr}, {"discountValue", 0.0}};
    EXPECT_EQ(journalledData().at(0), expected);
    EXPECT_EQ(lastAuditDetails(), "Instancia actualizada");
}

TEST_F(PosCapturesTest, TurnCloseSendsTheStoredTurnWithClosingUserAndEndTime) {
    db.addWorkingTurn("t1", "u1");
    // A fixed time in whole seconds, so the comparison doesn't depend on when the test runs or on
    // fractions lost in storage.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(1700003600);
    commit([&](Connection& c) {
        db.app().workingTurnsDao().closeWorkingTurn(c, "t1", end, "u1", QString("Sin novedad"), 100.0);
        return std::vector<Capture>{interceptor.syncWorkingTurnClose("t1")};
    });
    const Json data = journalledData().at(0);
    EXPECT_EQ(data["closedByUserId"], "u1");
    // The expected value goes through syncDateJson as well, which ties the payload to the shared
    // date format without spelling it out here.
    EXPECT_EQ(data["endTime"], syncDateJson(end));
    EXPECT_EQ(data["declaredCash"], 100.0);
    EXPECT_EQ(data["notes"], "Sin novedad");
    EXPECT_EQ(lastAuditDetails(), "Efectivo declarado: 100.00");
}

// The step runs inside the write's transaction, so a row it cannot describe takes the write back with it.
TEST_F(PosCapturesTest, ACaptureOfAMissingRowRollsTheWriteBack) {
    db.addWorkingTurn("t1", "u1");
    EXPECT_ANY_THROW(commit([&](Connection& c) {
        db.app().workingTurnsDao().updateWorkingTurnSales(c, "t1", 5.0);
        // The first capture could succeed by itself, as t1 exists; it is the second, for a sale s9
        // that was never stored, that throws. That way the test also covers work already done by
        // an earlier step.
        return std::vector<Capture>{interceptor.syncWorkingTurnSalesUpdate("t1"), interceptor.syncSale("s9")};
    }));
    // The 5.0 added to the turn is gone again, and so are the journal and audit rows of the first
    // capture.
    EXPECT_EQ(dao::realValue(db.scalar("SELECT accumulated_sales FROM working_turns")), 0.0);
    EXPECT_EQ(db.count("sync_logs"), 0);
    EXPECT_EQ(db.count("audit_logs"), 0);
    // Nothing was sent for the first capture either, so a broadcast must not go out before the
    // commit.
    EXPECT_TRUE(broadcaster.changes.empty());
}

} // namespace
} // namespace brixo
