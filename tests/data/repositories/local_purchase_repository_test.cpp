/*
 * Checks that purchases, their lines, the stock they bring in and the journal rows that report
 * them stay in step through create, update and delete. The tests write through the repository and
 * then read the tables directly or through the journal. Stock is the shared state to follow: a
 * purchase adds to it, an update swaps the old lines' effect for the new lines', and a delete
 * takes it back only if enough is left. Tests that look at a later step empty the journal first,
 * so that the rows of the initial create don't mix with those under test.
 */
#include "data/repositories/local_purchase_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

using Delta = std::tuple<QString, QString, double>;

class LocalPurchaseRepositoryTest : public test::RepositoryTest {
protected:
    // Opening stocks are 2 of p1 and 1.0 of i1; the figures expected in the tests are these plus
    // the purchased quantities.
    LocalPurchaseRepositoryTest() {
        db.addProduct("p1", 2, 1.0);
        db.addIngredient("i1", 1.0);
    }

    // Stores a purchase without a supplier and returns its new id, which the tests need because
    // the repository's caller does not choose it.
    QString purchase(std::vector<PurchaseItemInput> items) {
        return test::resultOf(repository.createPurchase({std::move(items), "factura 7", "u1", std::nullopt}));
    }

    // "<op_type> <entity_id>" of the journalled rows of one entity type.
    std::vector<QString> journalOf(const QString& entityType) {
        std::vector<QString> rows;
        for (const SyncLog& entry : journal()) {
            if (entry.entityType == entityType)
                rows.push_back(entry.opType + u' ' + entry.entityId.value_or(QString()));
        }
        return rows;
    }

    // Reads the line ids in the order the repository returns them. The purchase must exist, since
    // the optional is dereferenced without a check.
    std::vector<QString> itemIds(const QString& purchaseId) {
        std::vector<QString> ids;
        const std::optional<PurchaseWithItems> stored =
            test::resultOf(repository.getPurchaseWithItems(purchaseId));
        for (const PurchaseItem& item : stored->items)
            ids.push_back(item.id);
        return ids;
    }

    LocalPurchaseRepository repository{db.app(), interceptor};
    QObject receiver;
};

// Only the stock of the product is rounded. p1 goes from 2 to 2 + 3 = 5 and its delta is
// journalled as 3.0, while i1 goes from 1.0 to 3.5 with its fraction kept.
TEST_F(LocalPurchaseRepositoryTest, CreateRaisesStockSetsPricesAndReportsTheStoredPurchase) {
    const QString id = purchase({{.ingredientId = "i1", .quantity = 2.5, .unitaryPriceBuy = 4.0},
                                 {.productId = "p1", .quantity = 2.5, .unitaryPriceBuy = 3.0}});
    EXPECT_EQ(db.productStock("p1"), 5); // 2.5 rounds half away from zero
    EXPECT_DOUBLE_EQ(db.ingredientStock("i1"), 3.5);
    EXPECT_DOUBLE_EQ(dao::realValue(db.scalar("SELECT unitary_price_buy FROM products WHERE id = 'p1'")),
                     3.0);

    const std::optional<PurchaseWithItems> stored = test::resultOf(repository.getPurchaseWithItems(id));
    ASSERT_TRUE(stored);
    // The total uses the quantities as entered: 2.5 * 4.0 + 2.5 * 3.0 = 17.5. With the rounded 3
    // units of p1 it would come to 19.
    EXPECT_DOUBLE_EQ(stored->purchase.total, 17.5);
    EXPECT_EQ(stored->purchase.supplierId, std::nullopt);
    EXPECT_EQ(stored->purchase.notes, "factura 7");
    EXPECT_EQ(journalOf("purchase"), std::vector<QString>{"create " + id});
    const std::vector<QString> items = itemIds(id);
    EXPECT_EQ(journalOf("purchaseItem"), (std::vector<QString>{"create " + items[0], "create " + items[1]}));
    EXPECT_EQ(stockDeltas(), (std::vector<Delta>{{"ingredient", "i1", 2.5}, {"product", "p1", 3.0}}));
    EXPECT_EQ(dao::textValue(db.scalar("SELECT action FROM audit_logs")), "purchase");
}

TEST_F(LocalPurchaseRepositoryTest, UpdateReplacesTheLinesAndReportsTheReplacedOnesAsDeletes) {
    const QString id = purchase({{.productId = "p1", .quantity = 3.0, .unitaryPriceBuy = 2.0}});
    // The old line ids have to be collected now, because the update replaces the lines and they
    // can't be read afterwards.
    const std::vector<QString> before = itemIds(id);
    db.execute("DELETE FROM sync_logs");

    EXPECT_EQ(
        test::finish(repository.updatePurchase(
                         id, {{.ingredientId = "i1", .quantity = 1.5, .unitaryPriceBuy = 2.0}}, "corregida"))
            .failure,
        "");
    // The old line's 3 units are taken off again (5 - 3 = 2) and the new line adds 1.5 to i1 (1.0
    // + 1.5 = 2.5).
    EXPECT_EQ(db.productStock("p1"), 2);
    EXPECT_DOUBLE_EQ(db.ingredientStock("i1"), 2.5);
    const std::vector<QString> after = itemIds(id);
    EXPECT_EQ(journalOf("purchase"), std::vector<QString>{"update " + id});
    EXPECT_EQ(journalOf("purchaseItem"), (std::vector<QString>{"delete " + before[0], "create " + after[0]}));
    const std::vector<SyncLog> entries = journal();
    // The purchase entry is searched for by type, as the journal also holds the entries of its
    // lines. Its payload carries the recalculated total, 1.5 * 2.0 = 3.0.
    const auto update = std::find_if(entries.begin(), entries.end(),
                                     [](const SyncLog& entry) { return entry.entityType == "purchase"; });
    ASSERT_NE(update, entries.end());
    const Json data = Json::parse(update->payload.toStdString());
    EXPECT_EQ(data["total"].get<double>(), 3.0);
    EXPECT_EQ(data["notes"], "corregida");
}

// An unknown id is not an error here: the call ends without a failure and leaves the journal
// empty.
TEST_F(LocalPurchaseRepositoryTest, UpdateOfAnUnknownPurchaseChangesAndReportsNothing) {
    EXPECT_EQ(test::finish(repository.updatePurchase("nope", {}, std::nullopt)).failure, "");
    EXPECT_TRUE(journal().empty());
}

TEST_F(LocalPurchaseRepositoryTest, DeleteTakesTheStockBackUnlessItIsNoLongerThere) {
    const QString id = purchase({{.productId = "p1", .quantity = 3.0, .unitaryPriceBuy = 2.0}});
    db.execute("UPDATE products SET stock = 1 WHERE id = 'p1'"); // sold since
    db.execute("DELETE FROM sync_logs");
    // Reverting needs 3 units and 1 is left, so the delete fails as a whole: the purchase, the
    // stock and the journal all stay as they were.
    EXPECT_EQ(test::finish(repository.deleteById(id)).failure,
              "Stock insuficiente para revertir el producto p1");
    EXPECT_EQ(db.count("purchases"), 1);
    EXPECT_EQ(db.productStock("p1"), 1);
    EXPECT_TRUE(journal().empty());

    db.execute("UPDATE products SET stock = 4 WHERE id = 'p1'");
    // With 4 in stock the same delete goes through and leaves 4 - 3 = 1. The lines disappear
    // together with the purchase.
    EXPECT_TRUE(test::resultOf(repository.deleteById(id)).success());
    EXPECT_EQ(db.productStock("p1"), 1);
    EXPECT_EQ(db.count("purchases"), 0);
    EXPECT_EQ(db.count("purchase_items"), 0);
    EXPECT_EQ(journalOf("purchase"), std::vector<QString>{"delete " + id});
}

TEST_F(LocalPurchaseRepositoryTest, ListsAndWatchesTheStoredPurchases) {
    std::vector<std::vector<Purchase>> seen;
    const WatchHandle handle = repository.watchAllPurchases({}).listen(
        [&seen](std::vector<Purchase> rows) { seen.push_back(std::move(rows)); }, &receiver);
    // Lets the first, still empty list arrive before the purchase is made; otherwise it might
    // already contain the purchase.
    db.settle();
    const QString id = purchase({{.productId = "p1", .quantity = 1.0, .unitaryPriceBuy = 2.0}});
    db.settle();
    // The purchase touches several tables and still gives one new list, so the listener has been
    // called exactly twice.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].empty());
    ASSERT_EQ(seen[1].size(), 1u);
    EXPECT_EQ(seen[1][0].id, id);
    EXPECT_EQ(test::resultOf(repository.getAll()).size(), 1u);
    // An unknown id reads as an empty optional and not as a failure.
    EXPECT_EQ(test::resultOf(repository.getPurchaseWithItems("nope")), std::nullopt);
}

} // namespace
} // namespace brixo
