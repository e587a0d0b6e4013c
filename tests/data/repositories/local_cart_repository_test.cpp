/*
 * Exercises the cart repository for lines and tabs against a test database, looking at three
 * results of each write: the stored row, the value handed to the report callback and the journal.
 * A write stores its change, passes the row as it now stands to the report, and runs the Capture
 * the report returns to fill the journal. Both steps share one fate, so an exception in the
 * capture also undoes the write. A write that finds no row to change succeeds without calling the
 * report, while a refused one returns a failure text. The last tests cover reads and live
 * watchers.
 */
#include "data/repositories/local_cart_repository.h"
#include "data/repositories/repository_fixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace brixo {
namespace {

// A tab "c1" of Ana with two products; every report is recorded and journalled as the cart notifier does.
class CartRepositoryTest : public test::RepositoryTest {
protected:
    // Both products have 5 in stock. Nothing is put in the tab yet, so tests choose their own
    // starting lines.
    CartRepositoryTest() {
        db.addProduct("p1", 5);
        db.addProduct("p2", 5);
        db.addCartInstance("c1", "u1");
    }

    // Keeps a copy of the line for the assertions, then returns the interceptor's Capture, which
    // does the journalling when the repository runs it. The callback holds this, so it must not
    // outlive the fixture.
    CartLineReport lineReport() {
        return [this](const CartLineCapture& line) {
            lines.push_back(line);
            return interceptor.syncCartItemUpsert(line);
        };
    }
    // Passes only the tab's id to the interceptor, so the journalled fields have to come from the
    // stored tab; TabWritesReportTheTabAsStored relies on that.
    CartInstanceReport tabReport() {
        return [this](const CartInstance& tab) {
            tabs.push_back(tab);
            return interceptor.syncCartInstanceUpdate(tab.id);
        };
    }
    // Goes straight to the DAO, past the repository, so seeding a line calls no report.
    void addLine(const QString& productId, qint64 quantity) {
        db.run([&](Connection& c) { db.app().cartDao().addItemToCart(c, "c1", productId, quantity); });
    }
    // MAX over no rows is null, which COALESCE turns into -1; a missing line can thus be told from
    // one stored with quantity 0.
    qint64 storedQuantity(const QString& productId) {
        return dao::integerValue(db.scalar("SELECT COALESCE(MAX(quantity), -1) FROM cart_items WHERE "
                                           "cart_instance_id = 'c1' AND product_id = ?",
                                           {productId}));
    }
    // Drops the traces of seeding in the tables and in the recorded vectors, so later counts cover
    // only the write under test. It has to run after addLine and before that write.
    void forgetReports() {
        db.execute("DELETE FROM sync_logs");
        db.execute("DELETE FROM audit_logs");
        lines.clear();
        tabs.clear();
    }
    // Filters by entity type because the journal also holds other kinds of entry, and parses the
    // payloads in journal order.
    std::vector<Json> journalledData(const QString& entityType) {
        std::vector<Json> data;
        for (const SyncLog& entry : journal())
            if (entry.entityType == entityType)
                data.push_back(Json::parse(entry.payload.toStdString()));
        return data;
    }

    std::vector<CartLineCapture> lines;
    std::vector<CartInstance> tabs;
    LocalCartRepository carts{db.app(), interceptor};
};

using LineWrite = std::function<QCoro::Task<>(CartRepository&, CartLineReport)>;

TEST_F(CartRepositoryTest, LineWritesReportTheLineAsStoredAfterwards) {
    // One row per write: how many units of p1 to start with, the call to make, and the quantity
    // the report must show. An empty reported means the call must succeed without a report.
    struct Case {
        const char* name;
        qint64 startQuantity; // 0: no line
        LineWrite write;
        std::optional<qint64> reported; // none: no report
    };
    // The reported number is the line's state after the write, never the change: 2 units plus 1
    // added reports 3, and 1 unit minus 1 reports 0 rather than staying silent. Notes and strategy
    // changes leave the quantity at 2.
    const Case cases[] = {
        {"add makes a line", 0,
         [](CartRepository& r, CartLineReport p) { return r.addItem("c1", "p1", 1, p); }, 1},
        {"add reports the line's total, not the amount added", 2,
         [](CartRepository& r, CartLineReport p) { return r.addItem("c1", "p1", 1, p); }, 3},
        {"remove one of three", 3,
         [](CartRepository& r, CartLineReport p) { return r.removeItem("c1", "p1", p); }, 2},
        {"remove the last unit reports quantity 0", 1,
         [](CartRepository& r, CartLineReport p) { return r.removeItem("c1", "p1", p); }, 0},
        {"remove without a line", 0,
         [](CartRepository& r, CartLineReport p) { return r.removeItem("c1", "p1", p); }, std::nullopt},
        {"set the quantity", 2,
         [](CartRepository& r, CartLineReport p) { return r.updateItemQuantity("c1", "p1", 5, p); }, 5},
        {"set the quantity without a line", 0,
         [](CartRepository& r, CartLineReport p) { return r.updateItemQuantity("c1", "p1", 5, p); },
         std::nullopt},
        {"notes", 2,
         [](CartRepository& r, CartLineReport p) {
             return r.updateItemNotes("c1", "p1", QString("sin hielo"), p);
         },
         2},
        {"notes without a line", 0,
         [](CartRepository& r, CartLineReport p) { return r.updateItemNotes("c1", "p1", std::nullopt, p); },
         std::nullopt},
        {"send strategy", 2,
         [](CartRepository& r, CartLineReport p) {
             return r.updateItemSendStrategy("c1", "p1", SendStrategy::afterProductReady, QString("p2"), p);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one database, so the previous line is removed first; otherwise the cases for
        // a missing line would find one.
        db.execute("DELETE FROM cart_items");
        if (c.startQuantity > 0)
            addLine("p1", c.startQuantity);
        forgetReports();

        // Holds for the cases without a line too: finding nothing to change is not a failure.
        EXPECT_EQ(test::finish(c.write(carts, lineReport())).failure, "");
        if (!c.reported) {
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(journal().empty());
            EXPECT_EQ(db.count("audit_logs"), 0);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].tabId, "c1");
        EXPECT_EQ(lines[0].productId, "p1");
        EXPECT_EQ(lines[0].quantity, *c.reported);
        const std::vector<Json> journalled = journalledData("cartItem");
        ASSERT_EQ(journalled.size(), 1u);
        EXPECT_EQ(journalled[0]["quantity"], *c.reported);
        // A reported write also leaves exactly one audit row, next to its one cartItem entry.
        EXPECT_EQ(db.count("audit_logs"), 1);
    }
}

TEST_F(CartRepositoryTest, LineReportsCarryTheStoredNotesAndStrategy) {
    addLine("p1", 1);
    // Has no WHERE clause, which is fine with a single line in the table. Each optional column
    // gets a value, so one that the report dropped would show.
    db.execute("UPDATE cart_items SET notes = 'sin hielo', send_strategy = 'afterProductReady', "
               "depends_on_product_id = 'p2', discount_type = 'percentage', discount_value = 10");
    // Adding to an existing line raises its quantity from 1 to 2 and must leave the notes,
    // strategy, dependency and discount alone.
    EXPECT_EQ(test::finish(carts.addItem("c1", "p1", 1, lineReport())).failure, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 2);
    EXPECT_EQ(lines[0].notes, "sin hielo");
    EXPECT_EQ(lines[0].sendStrategy, SendStrategy::afterProductReady);
    EXPECT_EQ(lines[0].dependsOnProductId, "p2");
    EXPECT_EQ(lines[0].discountType, "percentage");
    EXPECT_EQ(lines[0].discountValue, 10.0);
}

TEST_F(CartRepositoryTest, RefusedWritesReportNothing) {
    // Covers an unknown product, an unknown tab and an unknown user. Only the presence of a
    // failure is checked, not its text.
    EXPECT_NE(test::finish(carts.addItem("c1", "gone", 1, lineReport())).failure, "");
    EXPECT_NE(test::finish(carts.addItem("nope", "p1", 1, lineReport())).failure, "");
    EXPECT_NE(test::finish(carts.createCartInstance("Mesa 2", "nobody", tabReport())).failure, "");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(tabs.empty());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(db.count("audit_logs"), 0);
    EXPECT_EQ(db.count("cart_items"), 0);
    // The remaining tab is c1 from the fixture.
    EXPECT_EQ(db.count("cart_instances"), 1);
}

TEST_F(CartRepositoryTest, AFailingReportUndoesTheWrite) {
    // The throw sits inside the returned Capture, not in the report itself, so it happens when the
    // repository runs the capture, after the line was written.
    auto failing = [](const CartLineCapture&) -> Capture {
        return [](CaptureRecorder&) { throw PlainError(QStringLiteral("journal full")); };
    };
    addLine("p1", 2);
    EXPECT_EQ(test::finish(carts.addItem("c1", "p1", 1, failing)).failure, "journal full");
    // Back at 2 instead of 3: the added unit was rolled back along with the failed capture.
    EXPECT_EQ(storedQuantity("p1"), 2);
    auto failingTab = [](const CartInstance&) -> Capture {
        return [](CaptureRecorder&) { throw PlainError(QStringLiteral("journal full")); };
    };
    EXPECT_EQ(test::finish(carts.createCartInstance("Mesa 2", "u1", failingTab)).failure, "journal full");
    EXPECT_EQ(db.count("cart_instances"), 1);
    EXPECT_TRUE(journal().empty());
}

TEST_F(CartRepositoryTest, TabWritesReportTheTabAsStored) {
    // A new tab needs the create form of the interceptor, with name, user and active flag, where
    // tabReport would journal an update.
    auto created = [this](const CartInstance& tab) {
        tabs.push_back(tab);
        return interceptor.syncCartInstanceCreate(tab.id, tab.name, tab.userId, tab.isActive);
    };
    const QString id = test::resultOf(carts.createCartInstance("Mesa 2", "u1", created));
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].id, id);
    EXPECT_EQ(tabs[0].name, "Mesa 2");
    EXPECT_EQ(tabs[0].userId, "u1");
    EXPECT_FALSE(tabs[0].isActive);
    EXPECT_EQ(journalledData("cartInstance").size(), 1u);

    EXPECT_EQ(
        test::finish(carts.updateInstanceDiscount(id, QString("percentage"), 10.0, tabReport())).failure, "");
    // Read back after the discount change, so the full tab written next already holds that
    // discount and does not reset it.
    CartInstance active = *test::resultOf(carts.getCartInstanceById(id));
    active.isActive = true;
    EXPECT_EQ(test::finish(carts.updateCartInstance(active, tabReport())).failure, "");
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[1].discountType, "percentage");
    EXPECT_EQ(tabs[1].discountValue, 10.0);
    EXPECT_FALSE(tabs[1].isActive);
    // Compares the whole tab, so the last report must match what was written in every compared
    // field, not just isActive.
    EXPECT_EQ(tabs[2], active);
    const std::vector<Json> journalled = journalledData("cartInstance");
    ASSERT_EQ(journalled.size(), 3u);
    EXPECT_EQ(journalled[2]["isActive"], true);
    EXPECT_EQ(journalled[2]["discountValue"], 10.0);

    // No tab, nothing written, nothing reported.
    forgetReports();
    // Reuses the valid tab under an unknown id, leaving the missing row as the only reason nothing
    // happens.
    active.id = "nope";
    EXPECT_EQ(test::finish(carts.updateCartInstance(active, tabReport())).failure, "");
    EXPECT_EQ(test::finish(carts.updateInstanceDiscount("nope", std::nullopt, 0.0, tabReport())).failure, "");
    EXPECT_TRUE(tabs.empty());
    EXPECT_TRUE(journal().empty());
}

TEST_F(CartRepositoryTest, ClearingReportsEveryRemovedLineAtZero) {
    addLine("p1", 2);
    addLine("p2", 1);
    // Only p1 gets notes and a strategy. The report must keep the notes but leave the strategy
    // out, and p2 shows the case with neither.
    db.execute(
        "UPDATE cart_items SET notes = 'para llevar', send_strategy = 'immediate' WHERE product_id = 'p1'");
    std::vector<CartLineCapture> cleared;
    int reports = 0;
    // Counts its calls and returns an empty Capture, so there is nothing to journal; this test
    // looks only at the lines handed over.
    auto report = [&](const std::vector<CartLineCapture>& removed) {
        ++reports;
        cleared = removed;
        return Capture{};
    };
    EXPECT_EQ(test::finish(carts.clearCart("c1", report)).failure, "");
    EXPECT_EQ(db.count("cart_items"), 0);
    ASSERT_EQ(cleared.size(), 2u);
    for (const CartLineCapture& line : cleared) {
        SCOPED_TRACE(line.productId.toStdString());
        EXPECT_EQ(line.tabId, "c1");
        // Removed lines are given with quantity 0, not the 2 and 1 they held before.
        EXPECT_EQ(line.quantity, 0);
        EXPECT_FALSE(line.sendStrategy);
        EXPECT_EQ(line.notes, line.productId == "p1" ? std::optional<QString>("para llevar") : std::nullopt);
    }
    // Clearing an already empty cart succeeds but does not call the report, so the counter stays
    // at 1.
    EXPECT_EQ(test::finish(carts.clearCart("c1", report)).failure, "");
    EXPECT_EQ(reports, 1);
}

TEST_F(CartRepositoryTest, DeletingATabTakesItsLinesAndReportsTheDeletion) {
    addLine("p1", 2);
    // Deletion takes a ready Capture instead of a callback, since the id is all it needs.
    EXPECT_EQ(test::finish(carts.deleteCartInstance("c1", interceptor.syncCartInstanceDelete("c1"))).failure,
              "");
    EXPECT_EQ(db.count("cart_instances"), 0);
    EXPECT_EQ(db.count("cart_items"), 0);
    const std::vector<SyncLog> entries = journal();
    ASSERT_FALSE(entries.empty());
    // Only the last entry is checked, because others may come before the delete.
    EXPECT_EQ(entries.back().opType, "delete");
    EXPECT_EQ(entries.back().entityId, "c1");
    EXPECT_TRUE(test::resultOf(carts.getCartInstancesForUser("u1")).empty());
}

TEST_F(CartRepositoryTest, ReadsGiveTheTabsWithTheirLines) {
    addLine("p1", 2);
    addLine("p2", 1);
    const std::vector<CartInstanceWithItems> found = test::resultOf(carts.getCartInstancesForUser("u1"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].instance.id, "c1");
    EXPECT_EQ(found[0].items.size(), 2u);
    EXPECT_FALSE(test::resultOf(carts.getCartInstanceById("nope")));
}

TEST_F(CartRepositoryTest, WatchersOfTheCartSeeEachWrite) {
    CartRepository& repository = carts; // writes without a report
    const CartDao& dao = db.app().cartDao();
    std::vector<std::vector<CartInstanceWithItems>> results;
    // The handle is kept for the whole test so the watch stays active. The query and the results
    // vector are declared before it and therefore outlive it.
    const WatchHandle handle = db.watch<std::vector<CartInstanceWithItems>>(
        [&dao](Connection& c) { return dao.getCartInstancesForUser(c, "u1"); }, results);
    // Results arrive asynchronously, so this settles the database and sleeps 5 ms per round until
    // count results are there. After 5 seconds it gives up and returns false, which makes the test
    // fail instead of hang.
    auto waitFor = [&](std::size_t count) {
        QElapsedTimer timer;
        timer.start();
        while (results.size() < count && timer.elapsed() < 5000) {
            db.settle();
            QThread::msleep(5);
        }
        return results.size() >= count;
    };
    // Waits for the initial, empty result before writing; the counts 2 and 3 below belong to one
    // write each only if this one came first.
    ASSERT_TRUE(waitFor(1));
    EXPECT_TRUE(results.back()[0].items.empty());

    EXPECT_EQ(test::finish(repository.addItem("c1", "p1", 1)).failure, "");
    ASSERT_TRUE(waitFor(2));
    ASSERT_EQ(results.back()[0].items.size(), 1u);
    EXPECT_EQ(results.back()[0].items[0].first.quantity, 1);

    EXPECT_EQ(test::finish(repository.clearCart("c1")).failure, "");
    ASSERT_TRUE(waitFor(3));
    EXPECT_TRUE(results.back()[0].items.empty());
}

} // namespace
} // namespace brixo
