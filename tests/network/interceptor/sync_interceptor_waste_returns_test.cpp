/*
 * Checks what the sync interceptor records for stock waste, edited waste and sale returns. A test
 * first writes through the DAOs, then hands the stored result to the interceptor inside capture(),
 * where an empty string means success. The journal is read back through entries() and compared by
 * position, so the order of entries is part of what is tested. The last test repeats its capture
 * in client mode and looks at the commands sent to the gateway instead.
 */
#include "core/l10n/l10n.h"
#include "data/records/merma.h"
#include "interceptor_fixture.h"

namespace brixo {
namespace {

using test::payloadOf;

class WasteAndReturnCaptureTest : public test::InterceptorTest {
protected:
    WasteAndReturnCaptureTest() {
        // The audit details are compared as Spanish text ("Dañado: 2.5", "Vencido: 1.5"), so the
        // language has to be fixed before a capture.
        setCurrentLanguage(AppLanguage::es);
        mode.setMode(SyncOperationMode::server);
        // The starting stock of 10 is the base for the expected figures: wasting 2.5 of p1 later
        // leaves 7.
        db.addProduct("p1", 10);
        db.addProduct("p2", 10);
        db.addIngredient("i1", 10.0);
    }

    // Stores the waste and reads the row back in the same db.run call, so the tests pass the
    // interceptor the record as stored, with the id the DAO gave it. The stock has already changed
    // when this returns.
    Merma createMerma(StockEntityType type, const QString& entityId, double quantity) {
        return db.run([&](Connection& c) {
            const QString id = db.app().mermasDao().createMerma(c, {.entityType = type,
                                                                    .entityId = entityId,
                                                                    .reason = MermaReason::damaged,
                                                                    .quantity = quantity,
                                                                    .userId = "u1"});
            return *db.app().mermasDao().getMermaById(c, id);
        });
    }

    // Journal entries as "entityType opType", with their payloads.
    std::vector<std::pair<QString, Json>> entries() {
        // Journal order is kept because the tests address entries by index.
        std::vector<std::pair<QString, Json>> out;
        for (const SyncLog& entry : journal())
            out.emplace_back(entry.entityType + " " + entry.opType, payloadOf(entry));
        return out;
    }
};

TEST_F(WasteAndReturnCaptureTest, IngredientWasteJournalsAuditMermaDeltaAndMovement) {
    const Merma merma = createMerma(StockEntityType::ingredient, "i1", 2.5);
    ASSERT_EQ(capture(interceptor.syncMerma(merma)), "");
    const auto journalled = entries();
    ASSERT_EQ(journalled.size(), 4u);
    EXPECT_EQ(journalled[0].first, "auditLog create");
    EXPECT_EQ(journalled[0].second["details"], "Dañado: 2.5");
    EXPECT_EQ(journalled[1].first, "merma create");
    // The key count pins the payload's shape: a field added to or dropped from the record fails
    // here even if no test names it.
    EXPECT_EQ(journalled[1].second.size(), 9u);
    EXPECT_EQ(journalled[2].first, "ingredient update");
    // The ingredient change is relative and signed, -2.5 for stock taken out, while the movement
    // below carries the same amount as a positive quantity.
    EXPECT_EQ(journalled[2].second, (Json{{"id", "i1"}, {"stockDelta", -2.5}}));
    EXPECT_EQ(journalled[3].first, "stockMovement create");
    EXPECT_EQ(journalled[3].second["quantity"], 2.5);
}

// The DAO takes a whole number from a product: the delta says what it took, not the real quantity.
TEST_F(WasteAndReturnCaptureTest, ProductWasteDeltaIsTheWholeNumberTheDaoApplied) {
    const Merma merma = createMerma(StockEntityType::product, "p1", 2.5);
    // A waste of 2.5 takes 3 whole units, so 10 becomes 7, and the journalled delta must be -3 to
    // match.
    EXPECT_EQ(db.productStock("p1"), 7);
    ASSERT_EQ(capture(interceptor.syncMerma(merma)), "");
    const auto journalled = entries();
    ASSERT_GE(journalled.size(), 3u);
    EXPECT_EQ(journalled[2].second, (Json{{"id", "p1"}, {"stockDelta", -3}}));
    // The JSON library treats -3 and -3.0 as equal, so the comparison above would accept a real
    // number; the type needs its own check.
    EXPECT_TRUE(journalled[2].second["stockDelta"].is_number_integer());
}

TEST_F(WasteAndReturnCaptureTest, WasteEditGivesTheOldBackThenTakesTheNew) {
    const Merma before = createMerma(StockEntityType::product, "p1", 2.0);
    db.run([&](Connection& c) {
        db.app().mermasDao().updateMerma(c, {.id = before.id,
                                             .entityType = StockEntityType::product,
                                             .entityId = "p2",
                                             .reason = MermaReason::expired,
                                             .quantity = 1.5});
    });
    // The edited record is built by hand, so these fields must repeat the values given to
    // updateMerma above.
    Merma after = before;
    after.entityId = "p2";
    after.reason = MermaReason::expired;
    after.quantity = 1.5;
    ASSERT_EQ(capture(interceptor.syncMermaUpdate(before, after)), "");
    const auto journalled = entries();
    ASSERT_EQ(journalled.size(), 5u);
    EXPECT_EQ(journalled[0].second["details"], "Vencido: 1.5");
    EXPECT_EQ(journalled[1].first, "merma update");
    EXPECT_EQ(journalled[1].second.size(), 6u);
    EXPECT_EQ(journalled[1].second["entityId"], "p2");
    // The edit moves the waste from p1 to p2, which takes two deltas: +2 returns the old quantity
    // to p1, and -2 takes the new 1.5 from p2 as a whole number.
    EXPECT_EQ(journalled[2].second, (Json{{"id", "p1"}, {"stockDelta", 2}}));
    EXPECT_EQ(journalled[3].second, (Json{{"id", "p2"}, {"stockDelta", -2}}));
    EXPECT_EQ(journalled[4].first, "stockMovement create");
    EXPECT_EQ(journalled[4].second["entityId"], "p2");
}

TEST_F(WasteAndReturnCaptureTest, ReturnSendsStoredLinesStockAndWholeSaleRows) {
    // One p1 uses 0.5 of i1, so returning 3 units gives back 3 x 0.5 = 1.5 of the ingredient, the
    // delta expected below.
    db.addRecipeLine("p1", "i1", 0.5);
    db.addWorkingTurn("w1", "u1");
    const auto [returnId, lineId] = db.run([&](Connection& c) {
        NewSale sale{.paymentMethod = "Efectivo", .total = 30.0, .workingTurnId = "w1"};
        sale.items = {{.productId = "p1", .quantity = 3, .price = 10.0, .total = 30.0}};
        const QString saleId = db.app().salesDao().createSale(c, sale);
        // The return refers to the sale line by its generated id, so the line has to be read back
        // before the return can be created.
        const QString saleItemId = db.app().salesDao().getSaleItems(c, saleId).front().id;
        const QString id = db.app().returnsDao().createReturn(
            c,
            {.saleId = saleId, .items = {{saleItemId, 3}}, .reason = ReturnReason::damaged, .userId = "u1"});
        return std::pair(id, db.app().returnsDao().getReturnItems(c, id).front().id);
    });
    ASSERT_EQ(capture(interceptor.syncSaleReturn(returnId)), "");
    const auto journalled = entries();
    std::vector<QString> kinds;
    for (const auto& [kind, payload] : journalled)
        kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<QString>{"auditLog create", "saleReturn create", "saleReturnItem create",
                                           "product update", "ingredient update", "saleItem update",
                                           "sale update"}));
    EXPECT_EQ(journalled[0].second["action"], "return_");
    EXPECT_TRUE(journalled[0].second["details"].get<std::string>().ends_with(" - Total: 30.00"));
    EXPECT_EQ(journalled[2].second["id"], lineId.toStdString());
    EXPECT_EQ(journalled[3].second, (Json{{"id", "p1"}, {"stockDelta", 3}}));
    EXPECT_EQ(journalled[4].second, (Json{{"id", "i1"}, {"stockDelta", 1.5}}));
    EXPECT_EQ(journalled[5].second["returnedQuantity"], 3);
    // Price and payment method did not change in the return; finding them shows that the sale rows
    // travel whole and not as a list of changes.
    EXPECT_TRUE(journalled[5].second.contains("price"));
    EXPECT_EQ(journalled[6].second["returnedTotal"], 30.0);
    EXPECT_TRUE(journalled[6].second.contains("paymentMethod"));

    // A client sends none of the relative changes and the whole rows that carry returned amounts.
    mode.setMode(SyncOperationMode::client);
    // The same stored return is captured again. The exact list below also proves that the earlier
    // capture in server mode sent nothing to the gateway.
    ASSERT_EQ(capture(interceptor.syncSaleReturn(returnId)), "");
    std::vector<QString> sent;
    for (const Command& command : gateway.sent)
        sent.push_back(command.entityType());
    EXPECT_EQ(sent, (std::vector<QString>{"auditLog", "saleReturn", "saleReturnItem"}));
}

} // namespace
} // namespace brixo
