/*
 * Runs the local product repository against a real database and reads back the stock, journal and
 * audit rows that a call leaves behind. The stock tests share one product with a two-line recipe,
 * so reserving or restoring it also moves its ingredients in proportion, and the journal is
 * compared as an ordered list of signed deltas. A second fixture starts without that stock and
 * sends one create through each of nine repositories, to pin which of them answer with an entity
 * id. The calls are coroutine tasks: resultOf waits for a value, while finish turns a failure into
 * text that can be compared.
 */
#include "data/repositories/local_catalogue_repositories.h"
#include "data/repositories/local_expense_repositories.h"
#include "data/repositories/local_ingredient_repository.h"
#include "data/repositories/local_product_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

using Delta = std::tuple<QString, QString, double>;

class StockReservationTest : public test::RepositoryTest {
protected:
    // One unit of p1 uses 0.5 of i1 and 2.0 of i2, so the stock of p1 and that of i2 (10.0 / 2.0)
    // both cover five units. Seeding leaves no journal rows, which is why the tests can compare
    // the whole journal.
    StockReservationTest() {
        db.addProduct("p1", 5);
        db.addIngredient("i1", 10.0);
        db.addIngredient("i2", 10.0);
        db.addRecipeLine("p1", "i1", 0.5);
        db.addRecipeLine("p1", "i2", 2.0);
    }

    LocalProductRepository products{db.app(), interceptor};
};

// The deltas are signed and already multiplied by the recipe: 1 unit gives -1, -0.5 and -2.0, the
// product first. A reservation leaves no audit row, although the fixture has a signed-in user.
TEST_F(StockReservationTest, ReservationJournalsTheDeltasItAppliedInRecipeOrder) {
    EXPECT_TRUE(test::resultOf(products.reserveStock("p1", 1)));
    EXPECT_EQ(stockDeltas(),
              (std::vector<Delta>{
                  {"product", "p1", -1.0}, {"ingredient", "i1", -0.5}, {"ingredient", "i2", -2.0}}));
    EXPECT_EQ(db.count("audit_logs"), 0);
}

// One unit needs 2.0 of i2 and only 1 is left. The refusal arrives as a false result and not as a
// failure, and the product keeps its 5 units even though its own stock was sufficient.
TEST_F(StockReservationTest, RefusedReservationJournalsNothing) {
    db.execute("UPDATE ingredients SET stock = 1 WHERE id = 'i2'");
    EXPECT_FALSE(test::resultOf(products.reserveStock("p1", 1)));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(db.productStock("p1"), 5);
}

TEST_F(StockReservationTest, GiveBackJournalsEvenWithoutAnEarlierTake) {
    EXPECT_EQ(test::finish(products.restoreStock("p1", 3)).failure, "");
    EXPECT_EQ(
        stockDeltas(),
        (std::vector<Delta>{{"product", "p1", 3.0}, {"ingredient", "i1", 1.5}, {"ingredient", "i2", 6.0}}));
    EXPECT_EQ(db.productStock("p1"), 8);
}

TEST_F(StockReservationTest, EditsKeepTheStoredStockAndDeltasAreGuarded) {
    Product stale = *test::resultOf(products.getById("p1"));
    db.execute("UPDATE products SET stock = 4 WHERE id = 'p1'"); // a sale while the form was open
    stale.name = "Renamed";
    EXPECT_TRUE(test::resultOf(products.update(stale)).success());
    // The edited copy still carries the stock of 5 it was read with. An update that wrote this
    // field would undo the sale, so the stored 4 has to survive while the rest of the edit
    // succeeds.
    EXPECT_EQ(db.productStock("p1"), 4);

    // 4 - 5 would fall below zero, so the delta is refused as a failure that names the product,
    // and the stock stays as it was.
    EXPECT_EQ(test::finish(products.applyStockDelta("p1", -5)).failure,
              "Stock insuficiente para el producto p1");
    EXPECT_EQ(db.productStock("p1"), 4);
    LocalIngredientRepository ingredients{db.app(), interceptor};
    EXPECT_EQ(test::finish(ingredients.applyStockDelta("i1", -11.0)).failure,
              "Stock insuficiente para el ingrediente i1");
    // stockDeltas reads the whole journal, so it is emptied here to leave only what the next call
    // writes.
    db.execute("DELETE FROM sync_logs");
    // Exactly zero is allowed: 4 - 4 = 0. Unlike a reservation, a bare delta leaves the recipe
    // alone, so no ingredient entry follows it.
    EXPECT_EQ(test::finish(products.applyStockDelta("p1", -4)).failure, "");
    EXPECT_EQ(db.productStock("p1"), 0);
    EXPECT_EQ(stockDeltas(), (std::vector<Delta>{{"product", "p1", -4.0}}));
}

TEST_F(StockReservationTest, RecipeLineChangesAreJournalledWithoutAudit) {
    db.addIngredient("i3", 1.0);
    EXPECT_EQ(test::finish(products.addIngredientToProduct("p1", "i3", 0.25)).failure, "");
    EXPECT_EQ(test::finish(products.removeIngredientFromProduct("p1", "i1")).failure, "");
    const std::vector<SyncLog> entries = journal();
    // A recipe line has no id of its own in the journal; its entity id joins the product id and
    // the ingredient id with a bar. The size check guards the indexing below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entityType, "productIngredient");
    EXPECT_EQ(entries[0].entityId, "p1|i3");
    EXPECT_EQ(entries[1].opType, "delete");
    EXPECT_EQ(entries[1].entityId, "p1|i1");
    EXPECT_EQ(db.count("audit_logs"), 0);
}

// Derives from the plain repository fixture because the creates below use the ids p1 and i1, which
// the stock fixture has already taken.
class ResultEntityIdTest : public test::RepositoryTest {};

TEST_F(ResultEntityIdTest, CreatesAnswerWithTheNewIdOnlyWhereTheyShould) {
    const QDateTime now = QDateTime::currentDateTime();
    LocalCurrencyRepository currencies{db.app(), interceptor};
    LocalExpenseRepository expenses{db.app(), interceptor};
    LocalFixedExpenseRepository fixedExpenses{db.app(), interceptor};
    LocalProductCategoryRepository categories{db.app(), interceptor};
    LocalTaxRepository taxes{db.app(), interceptor};
    LocalCustomerRepository customers{db.app(), interceptor};
    LocalIngredientRepository ingredients{db.app(), interceptor};
    LocalProductRepository products{db.app(), interceptor};
    LocalSupplierRepository suppliers{db.app(), interceptor};
    struct Case {
        const char* name;
        CommandResult result;
        // Empty when the repository must leave the entity id out of its result.
        std::optional<QString> expected;
    };
    // The creates run while this array is being initialised, in the order written, so all nine
    // have finished before the loop makes its first check.
    const Case cases[] = {
        {"currency", test::resultOf(currencies.create({"cu1", "EUR", "Euro", 1.1, "€", false})), "cu1"},
        {"expense", test::resultOf(expenses.create({"e1", "Renta", "Local", 100.0, "u1", now})), "e1"},
        {"fixed expense",
         test::resultOf(
             fixedExpenses.create({"f1", "Renta", "Local", 100.0, "u1", FixedExpenseFrequency::monthly, 1,
                                   "{}", std::nullopt, std::nullopt, true, now})),
         "f1"},
        {"product category",
         test::resultOf(categories.create({"pc1", "Bebidas", std::nullopt, std::nullopt, now})), "pc1"},
        {"tax",
         test::resultOf(taxes.create(
             {"t1", "IVA", 16.0, true, std::nullopt, std::nullopt, std::nullopt, 1, 2, now, std::nullopt})),
         "t1"},
        {"customer",
         test::resultOf(customers.create({"c1", "Luis", std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt, 0.0, now, std::nullopt})),
         std::nullopt},
        {"ingredient",
         test::resultOf(ingredients.create({"i1", "Harina", "H1", 1.0, 2.0, 0.0, std::nullopt, std::nullopt,
                                            UnitType::kg, now, std::nullopt})),
         std::nullopt},
        {"product",
         test::resultOf(products.create({"p1", "Pan", "P1", 1.0, 2.0, 3, 0, std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt, true, now, std::nullopt})),
         std::nullopt},
        {"supplier",
         test::resultOf(suppliers.create({"s1", "Molino", std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, "notas", now, std::nullopt})),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.result.success());
        // The command id is empty in all nine cases; only the entity id differs between them.
        EXPECT_EQ(c.result.commandId(), "");
        EXPECT_EQ(c.result.resultEntityId(), c.expected);
    }
    // Each create is journalled on a server with its audit row.
    EXPECT_EQ(db.count("audit_logs"), 9);
}

} // namespace
} // namespace brixo
