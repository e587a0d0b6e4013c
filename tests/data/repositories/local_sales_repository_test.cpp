/*
 * Checks that a checkout either takes effect completely or not at all. On success it stores the
 * sale with its lines, marks the pre-sale as paid, adds to the takings of the working turn,
 * empties the cart and opens a new pre-sale for the same cart. The failing tests stop it at
 * different points, namely the stock check, the payment of the pre-sale and the caller's report,
 * and then look for leftovers in those tables.
 */
#include "data/repositories/local_sales_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

class CheckoutTest : public test::RepositoryTest {
protected:
    // A stock of 0 for p1 and i1 is deliberate: units in the cart are already off the stock, so a
    // checkout has to accept zero and refuse only values below it.
    CheckoutTest() {
        db.addProduct("p1", 0);
        db.addProduct("p2", 3);
        db.addIngredient("i1", 0.0);
        db.addRecipeLine("p2", "i1", 0.5);
        db.addWorkingTurn("t1", "u1");
        db.addCartInstance("c1", "u1");
        db.addPreSale("ps1", "c1");
        db.run([this](Connection& c) {
            db.app().cartDao().addItemToCart(c, "c1", "p1", 1);
            db.app().cartDao().addItemToCart(c, "c1", "p2", 2);
        });
    }

    // The items mirror the two cart lines, and the totals follow from them: 1 * 10.0 + 2 * 5.0 =
    // 20.0.
    CheckoutRequest request() const {
        NewSale sale;
        sale.items = {{.productId = "p1", .quantity = 1, .price = 10.0, .total = 10.0},
                      {.productId = "p2", .quantity = 2, .price = 5.0, .total = 10.0}};
        sale.paymentMethod = "cash";
        sale.servedByUserId = "u1";
        sale.subtotal = 20.0;
        sale.total = 20.0;
        sale.amountPaid = 20.0;
        sale.workingTurnId = "t1";
        return {"c1", "ps1", sale};
    }

    // Describes the state left by the constructor. The single pre-sale, still active, shows that
    // the next one was not opened either.
    void expectNothingWritten() {
        EXPECT_EQ(db.count("sales"), 0);
        EXPECT_EQ(db.count("sale_items"), 0);
        EXPECT_EQ(db.count("cart_items"), 2);
        EXPECT_EQ(dao::textValue(db.scalar("SELECT status FROM pre_sales WHERE id = 'ps1'")), "active");
        EXPECT_EQ(db.count("pre_sales"), 1);
        EXPECT_EQ(dao::realValue(db.scalar("SELECT accumulated_sales FROM working_turns")), 0.0);
    }

    LocalSalesRepository repository{db.app(), interceptor};
};

TEST_F(CheckoutTest, StoresTheSalePaysThePreSaleAndOpensTheNext) {
    const CheckoutResult result = test::resultOf(repository.checkout(request(), {}));
    EXPECT_EQ(db.count("sales"), 1);
    EXPECT_EQ(db.count("sale_items"), 2);
    EXPECT_EQ(dao::textValue(db.scalar("SELECT status FROM pre_sales WHERE id = 'ps1'")), "paid");
    EXPECT_EQ(dao::textValue(db.scalar("SELECT sale_id FROM pre_sales WHERE id = 'ps1'")), result.saleId);
    // The turn started at 0, so its takings now equal the sale total of 20.0.
    EXPECT_EQ(dao::realValue(db.scalar("SELECT accumulated_sales FROM working_turns")), 20.0);
    EXPECT_EQ(db.count("cart_items"), 0);
    const std::optional<PreSale> next =
        db.run([this](Connection& c) { return db.app().preSalesDao().getPreSaleByCartInstanceId(c, "c1"); });
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, result.preSaleId);
    // The cart now belongs to a new pre-sale, and the result hands back its id so that the caller
    // can go on with it.
    EXPECT_NE(result.preSaleId, "ps1");
    // The cart took the stock; the checkout leaves it, and reports nothing of its own.
    EXPECT_EQ(db.productStock("p1"), 0);
    EXPECT_EQ(db.productStock("p2"), 3);
    EXPECT_EQ(db.ingredientStock("i1"), 0.0);
    EXPECT_EQ(db.count("sync_logs"), 0);
}

TEST_F(CheckoutTest, ShortStockRefusesBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"product below zero", "UPDATE products SET stock = -1 WHERE id = 'p1'"},
        {"recipe ingredient below zero", "UPDATE ingredients SET stock = -1 WHERE id = 'i1'"},
        {"product deleted", "DELETE FROM products WHERE id = 'p1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutTest::SetUp();
        // With foreign keys enforced, deleting p1 could be refused or could change the rows that
        // refer to it. Switched off, the delete removes the product alone and the cart keeps its
        // two lines.
        db.execute("PRAGMA foreign_keys = OFF");
        db.execute(c.sql);
        const test::Outcome outcome = test::finish(repository.checkout(request(), {}));
        EXPECT_EQ(outcome.kind, AppException::Kind::NoStock);
        expectNothingWritten();
        // Undoes the change of this case so that the next one starts from the same stock. The
        // insert matters only after the delete; in the other cases p1 still exists and the insert
        // is ignored.
        db.execute("UPDATE products SET stock = 0 WHERE id = 'p1'");
        db.execute("UPDATE ingredients SET stock = 0 WHERE id = 'i1'");
        db.execute("INSERT OR IGNORE INTO products (id, name, code, stock) VALUES ('p1', 'p1', 'p1', 0)");
    }
}

// The failure comes from the pre-sale, yet the sale and its lines must be gone as well. The shared
// check doesn't fit here because it expects the pre-sale to be active.
TEST_F(CheckoutTest, RefusedPaymentLeavesNoSaleAndTheLinesInTheCart) {
    db.execute("UPDATE pre_sales SET status = 'paid' WHERE id = 'ps1'");
    const test::Outcome outcome = test::finish(repository.checkout(request(), {}));
    EXPECT_EQ(outcome.failure, "No se puede marcar como pagada una pre-venta en estado paid");
    EXPECT_EQ(db.count("sales"), 0);
    EXPECT_EQ(db.count("sale_items"), 0);
    EXPECT_EQ(db.count("cart_items"), 2);
}

TEST_F(CheckoutTest, TheCallersReportCommitsWithTheSaleOrUndoesIt) {
    // The report itself succeeds and the capture it returns throws, so the failure happens when
    // the journal entries are to be recorded.
    auto failing = [](const CheckoutResult&) -> Capture {
        return [](CaptureRecorder&) { throw PlainError(QStringLiteral("journal full")); };
    };
    EXPECT_EQ(test::finish(repository.checkout(request(), failing)).failure, "journal full");
    expectNothingWritten();

    auto reportSale = [this](const CheckoutResult& r) { return interceptor.syncSale(r.saleId); };
    // The same request goes through now, which also shows that the failed attempt used up neither
    // the cart nor the pre-sale.
    const CheckoutResult result = test::resultOf(repository.checkout(request(), reportSale));
    EXPECT_EQ(db.count("sales"), 1);
    const std::vector<SyncLog> entries = journal();
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const SyncLog& e) { return e.entityId == result.saleId; }));
}

} // namespace
} // namespace brixo
