/*
 * Checks what purchases, stock reservations and settings leave in the journal and the audit log.
 * The tests write through the DAOs inside commit(), hand back the matching captures, and then
 * compare journal lines, payload keys and values. A stock change shows up as two updates of the
 * same item, first the relative delta and then the whole row. The client test uses record()
 * instead, which stops before sending, so the outgoing operations can be inspected.
 */
#include "core/l10n/l10n.h"
#include "pos_stock_capture_fixture.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::changeLine;
using test::keyList;

// An ingredient line of 2 at 4.00 and a product line of 1 at 5.00.
NewPurchase twoLinePurchase() {
    // The total is 2 x 4.00 + 1 x 5.00 = 13.00, the figure the audit details are compared with.
    return {.items = {{.ingredientId = QString("i1"), .quantity = 2.0, .unitaryPriceBuy = 4.0},
                      {.productId = QString("p1"), .quantity = 1.0, .unitaryPriceBuy = 5.0}},
            .userId = "u1"};
}

class StockCapturesTest : public test::PosStockCaptureTest {
protected:
    // Both items start with a stock of 0, so the stock after a purchase equals the sum of the
    // deltas applied to it.
    StockCapturesTest() {
        db.addProduct("p1", 0);
        db.addIngredient("i1", 0.0);
    }

    // The line ids are not chosen by the tests, so they are read back from the stored purchase to
    // build the expected journal lines.
    QStringList purchaseLineIds(const QString& purchaseId) {
        QStringList ids;
        for (const PurchaseItem& line :
             db.run([&](Connection& c) { return db.app().purchasesDao().getPurchaseItems(c, purchaseId); }))
            ids.append(line.id);
        return ids;
    }
};

TEST_F(StockCapturesTest, PurchaseSendsEachLineWithItsStockDeltaAndTheItemsRow) {
    QString purchaseId;
    commit([&](Connection& c) {
        purchaseId = db.app().purchasesDao().createPurchase(c, twoLinePurchase());
        return std::vector<Capture>{interceptor.syncPurchase(purchaseId)};
    });
    const QStringList lines = purchaseLineIds(purchaseId);
    ASSERT_EQ(lines.size(), 2);
    // The order is part of the check: audit row, purchase, then for each line its create, its
    // delta and its item's row. A line's item updates come before the next line begins.
    EXPECT_EQ(journalLines(),
              QStringList({"create auditLog " + lastAuditId(), "create purchase " + purchaseId,
                           "create purchaseItem " + lines[0], "update ingredient i1", "update ingredient i1",
                           "create purchaseItem " + lines[1], "update product p1", "update product p1"}));
    EXPECT_EQ(lastAuditDetails(), "Total: 13.00 - Items: 2");

    // Indexes without the audit row: 0 purchase, 1 to 3 the ingredient line with its delta and
    // row, 4 to 6 the same for the product line.
    const std::vector<Json> data = journalledData();
    EXPECT_EQ(keyList(data[0]), "id,supplierId,total,notes,userId,workingTurnId,createdAt");
    EXPECT_EQ(keyList(data[1]), "id,purchaseId,ingredientId,productId,quantity,unitaryPriceBuy,total");
    EXPECT_EQ(data[2], Json({{"id", "i1"}, {"stockDelta", 2.0}}));
    EXPECT_EQ(keyList(data[3]),
              "id,name,code,unitaryPriceBuy,stock,stockMin,description,unit,createdAt,updatedAt");
    // The row carries the price from the purchase line, so it has to be read after the purchase
    // has updated the item.
    EXPECT_EQ(data[3]["unitaryPriceBuy"], 4.0);
    EXPECT_EQ(data[5], Json({{"id", "p1"}, {"stockDelta", 1}}));
    EXPECT_EQ(keyList(data[6]),
              "id,name,code,unitaryPriceBuy,unitaryPriceSell,stock,stockMin,description,active,"
              "areaId,taxId,categoryId,createdAt,updatedAt");
    EXPECT_EQ(data[6]["unitaryPriceBuy"], 5.0);
}

// Replicas take the old lines' stock back when they apply the deletes; the new line adds what the DAO
// added: 2.5 units of a product are 3 (halves away from zero), not 2.5 that a replica would cut to 2.
TEST_F(StockCapturesTest, PurchaseEditFromTwoLinesToOneSendsDeletesThenTheNewLineWithItsAppliedDelta) {
    QString purchaseId;
    // No captures are returned, so the first purchase is stored without journal rows and the test
    // looks at the edit alone.
    commit([&](Connection& c) {
        purchaseId = db.app().purchasesDao().createPurchase(c, twoLinePurchase());
        return std::vector<Capture>{};
    });
    const QStringList before = purchaseLineIds(purchaseId);
    const qint64 seq = lastSeq();
    commit([&](Connection& c) {
        const PurchasesDao& purchases = db.app().purchasesDao();
        // The old lines must be read before updatePurchase replaces them. The capture needs their
        // ids for the deletes, and afterwards the purchase has only the new line.
        const std::vector<PurchaseItem> previous = purchases.getPurchaseItems(c, purchaseId);
        purchases.updatePurchase(
            c, {.id = purchaseId,
                .items = {{.productId = QString("p1"), .quantity = 2.5, .unitaryPriceBuy = 3.0}}});
        return std::vector<Capture>{interceptor.syncPurchaseUpdate(purchaseId, previous)};
    });
    const QStringList after = purchaseLineIds(purchaseId);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(journalLines(seq),
              QStringList({"create auditLog " + lastAuditId(), "update purchase " + purchaseId,
                           "delete purchaseItem " + before[0], "delete purchaseItem " + before[1],
                           "create purchaseItem " + after[0], "update product p1", "update product p1"}));
    // Money uses the quantity as entered, 2.5 x 3.00 = 7.50, while the stock below moves by the
    // rounded 3.
    EXPECT_EQ(lastAuditDetails(), "Total: 7.50 - Items: 1");
    const std::vector<Json> data = journalledData(seq);
    EXPECT_EQ(data[4], Json({{"id", "p1"}, {"stockDelta", 3}}));
    // The comparison above treats 3 and 3.0 as equal, so the number's type needs a check of its
    // own.
    EXPECT_TRUE(data[4]["stockDelta"].is_number_integer());
    // The first purchase brought the stock from 0 to 1; the edit takes that 1 back and adds 3,
    // which leaves 3.
    EXPECT_EQ(data[5]["stock"], 3);
    EXPECT_EQ(data[5]["unitaryPriceBuy"], 3.0);
    EXPECT_FALSE(data[5].contains("images"));
}

TEST_F(StockCapturesTest, ReservationDeltasKeepTheirKinds) {
    commit([&](Connection&) {
        return std::vector<Capture>{interceptor.syncProductStockDelta("p1", -1),
                                    interceptor.syncIngredientStockDelta("i1", -0.5)};
    });
    // Bare stock deltas have no audit row: two captures give exactly two journal rows.
    EXPECT_EQ(journalLines(), QStringList({"update product p1", "update ingredient i1"}));
    const std::vector<Json> data = journalledData();
    EXPECT_TRUE(data[0]["stockDelta"].is_number_integer());
    EXPECT_EQ(data[0]["stockDelta"], -1);
    EXPECT_EQ(data[1]["stockDelta"], -0.5);
}

// A client never sends a relative change: the server makes it itself when it applies the write.
TEST_F(StockCapturesTest, OnAClientTheStockDeltasStayBehindAndTheRowsGo) {
    QString purchaseId;
    commit([&](Connection& c) {
        purchaseId = db.app().purchasesDao().createPurchase(c, twoLinePurchase());
        return std::vector<Capture>{};
    });
    // The mode changes only after the purchase is stored. record() takes a new context for each
    // capture, so both captures below are made as a client's.
    mode.setMode(SyncOperationMode::client);
    QStringList sent;
    // The first two keys are enough to tell a row from a delta: a row starts with "id,name", a
    // delta would read "id,stockDelta". The lone product delta adds nothing to the list, and the
    // purchase adds its lines and item rows but no deltas.
    for (const Capture& capture :
         {interceptor.syncProductStockDelta("p1", 2), interceptor.syncPurchase(purchaseId)})
        for (const OutgoingOperation& item : record(capture).outgoing)
            sent.append(item.operation.entityType() + QLatin1Char(' ') +
                        keyList(item.operation.data().value_or(Json::object())).section(',', 0, 1));
    EXPECT_EQ(sent, QStringList({"auditLog id,action", "purchase id,supplierId", "purchaseItem id,purchaseId",
                                 "ingredient id,name", "purchaseItem id,purchaseId", "product id,name"}));
}

TEST_F(StockCapturesTest, SettingAuditHoldsTheRedactedValueAndTheChangeTheWholeOne) {
    setCurrentLanguage(AppLanguage::es);
    // One character over the length that passes uncut: 200 characters stay whole, 201 are cut to
    // 200 and followed by "... (201 chars)".
    const QString longValue(201, QLatin1Char('x'));
    struct Case {
        QString key;
        QString value;
        QString details;
    };
    const std::vector<Case> cases{
        {"businessLogo", "iVBORw0KGgo=", "Logo actualizado"},
        {"businessLogo", "", "Sin logo"},
        {"businessName", QString(200, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
        {"ticketConfig", longValue, QString(200, QLatin1Char('x')) + "... (201 chars)"},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so the rows of earlier settings do not count.
        const qint64 seq = lastSeq();
        commit([&](Connection& connection) {
            db.app().appSettingsDao().set(connection, c.key, c.value);
            return std::vector<Capture>{interceptor.syncAppSetting(c.key, c.value)};
        });
        EXPECT_EQ(lastAuditDetails(), c.details) << c.key.toStdString();
        // The audit create is journalled first, which makes the setting's own change the last
        // line.
        EXPECT_EQ(journalLines(seq).last(), changeLine("update", "appSetting", c.key));
        // Shortening applies to the audit text alone; the change has to carry the full value, or
        // the receivers would store a cut setting.
        EXPECT_EQ(journalledData(seq).at(0),
                  Json({{"key", c.key.toStdString()}, {"value", c.value.toStdString()}}));
    }
    EXPECT_EQ(SyncInterceptor::redactSettingValue("businessLogo", ""), "Sin logo");
}

} // namespace
} // namespace brixo
