/*
 * Runs the stock, recipe, waste, purchase and return commands against a seeded database and checks
 * the answer, the reported row changes and the stock left behind. A shared fixture seeds the rows.
 * Two parameterised tests walk a table of accepted commands and a table of refused ones, and three
 * single tests cover the acting user, the editing of a purchase and the return of a sale. The
 * expected numbers are worked out from the seed, so a change to a seeded stock or recipe quantity
 * has to be carried into both tables and the single tests.
 */
#include "action_test.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::Executed;
using test::RefusalCase;

// Product p1 (stock 5) uses 2 of i1 and 1 of i2 per unit; p2 (stock 1) has no recipe; p3 (stock 1) uses 2
// of i3 (stock 1).
class StockActionsTest : public test::ActionTest {
protected:
    // gtest builds a new fixture object for each test and each table row, so the seed runs again
    // before every one of them, and the expected numbers count on starting from it. Users come
    // before the working turn that names one, and products and ingredients before the recipe lines
    // that join them.
    StockActionsTest() {
        test::DaoTestDatabase& db = m_db;
        db.addUser("u1", "Ana");
        db.addUser("u2", "Beto");
        db.addProduct("p1", 5);
        db.addProduct("p2", 1);
        db.addProduct("p3", 1);
        db.addIngredient("i1", 20);
        db.addIngredient("i2", 10);
        db.addIngredient("i3", 1);
        // For p1 the ingredients reach further than the product: 20 / 2 and 10 / 1 both allow 10
        // units against a stock of 5, so its reservations are not held back by an ingredient.
        db.addRecipeLine("p1", "i1", 2);
        db.addRecipeLine("p1", "i2", 1);
        // p3 is the opposite case: one unit is in stock, but it uses 2 of i3 and only 1 is there.
        // That lets a reservation of a single unit fail on the ingredient alone.
        db.addRecipeLine("p3", "i3", 2);
        db.addWorkingTurn("t1", "u1");
    }

    // Hands the command to the inherited run and gives back its result together with the changes
    // it reported. Actions that create a document pass std::nullopt as id; updatePurchase does so
    // too, because it takes the purchase id from the data.
    Executed execute(const QString& entityType, const QString& action, const std::optional<QString>& id,
                     const Json& data) {
        return run(entityType, action, id, data);
    }
    // "p…" names a product, "i…" an ingredient.
    double stock(const QString& id) {
        // Product stock is converted to double so that both branches have one type and fractional
        // ingredient stock survives. An id without a leading 'p' is looked up as an ingredient, so
        // new seed rows have to keep these prefixes.
        return id.startsWith('p') ? double(m_db.productStock(id)) : m_db.ingredientStock(id);
    }
};

// One accepted command, the changes it must report and the stock it must leave, all in terms of
// the fixture's seed.
struct StockCase {
    // Becomes the gtest case name through the lambda at the end of the table, so it has to be
    // unique there and made of letters and digits only.
    const char* name;
    QString entityType;
    QString action;
    // Empty for commands that create a document; the test then skips comparing the answered id,
    // since it cannot be known beforehand.
    std::optional<QString> entityId;
    Json data;
    // One entry per reported row, so a purchase of two lines lists the same purchaseItem text
    // twice. An empty list means that the command succeeds without reporting a change.
    std::vector<QString> changes; // "$id": the id the command answers with
    // Final stock, not the difference, and only for the rows worth checking. A row left out is not
    // checked at all, and an empty list skips the stock check.
    std::vector<std::pair<QString, double>> stocks;
};

// Joins the seeded fixture with the table row, so that the test body can use both the stock
// helpers and GetParam.
class StockActionCases : public StockActionsTest, public testing::WithParamInterface<StockCase> {};

// One body serves the whole table: run the command, require success, then compare the id, the
// changes and the stocks. Success is asserted first because the later checks mean nothing for a
// refused command, and the refusal text is printed to show why it failed.
TEST_P(StockActionCases, AnswersWithTheRowAndReportsEveryRowItMoved) {
    const StockCase& c = GetParam();
    const Executed executed = execute(c.entityType, c.action, c.entityId, c.data);
    ASSERT_TRUE(executed.result.success()) << executed.result.errorMessage().value_or("").toStdString();
    // A missing id turns into an empty string instead of an access to an empty optional. It then
    // fails the comparison below for the cases that name an entity.
    const QString id = executed.result.resultEntityId().value_or("");
    if (c.entityId) {
        // An action on an existing row has to answer with that same row's id.
        EXPECT_EQ(id, *c.entityId);
    }
    // The answered id is passed along because the expected texts can hold $id, which is only known
    // once the command has run.
    EXPECT_TRUE(test::sameChanges(executed.changes, c.changes, id))
        << QStringList(executed.changes.begin(), executed.changes.end()).join(", ").toStdString();
    // The stocks are read back from the database rather than from the answer, so this checks what
    // was stored.
    for (const auto& [row, expected] : c.stocks)
        EXPECT_DOUBLE_EQ(stock(row), expected) << row.toStdString();
}

// One product line and one ingredient line, the latter with a fractional quantity, so a single
// purchase covers both kinds of item. Several tests share it; changing a quantity here shifts the
// stocks expected by the purchase case, now 1 + 4 = 5 for p2 and 1 + 1.5 = 2.5 for i3.
const Json purchaseLines = Json::array({
    {{"productId", "p2"}, {"quantity", 4}, {"unitaryPriceBuy", 2.5}},
    {{"ingredientId", "i3"}, {"quantity", 1.5}, {"unitaryPriceBuy", 4}},
});

// Reserving 2 of p1 leaves 5 - 2 = 3 and takes 2 * 2 of i1 (20 to 16) and 2 * 1 of i2 (10 to 8). A
// quantity of 1.7 counts as 1, leaving 4 and 18. Deducting moves the product alone, while
// restoring also gives back the recipe. Updating a recipe line that p1 lacks succeeds without a
// change. decreaseStock may end below zero, 1 - 4 = -3, where applyStockDelta with the same
// numbers is refused in the other table. Waste reports a stock movement and the working turn
// besides its own row.
INSTANTIATE_TEST_SUITE_P(
    EachAction, StockActionCases,
    testing::Values(StockCase{"reserve",
                              "product",
                              "reserveStock",
                              "p1",
                              {{"quantity", 2}},
                              {"update product p1", "update ingredient i1", "update ingredient i2"},
                              {{"p1", 3}, {"i1", 16}, {"i2", 8}}},
                    StockCase{"reserveTruncatesTheQuantity",
                              "product",
                              "reserveStock",
                              "p1",
                              {{"quantity", 1.7}},
                              {"update product p1", "update ingredient i1", "update ingredient i2"},
                              {{"p1", 4}, {"i1", 18}}},
                    StockCase{"deductLeavesTheRecipe",
                              "product",
                              "deductStock",
                              "p1",
                              {{"quantity", 2}},
                              {"update product p1"},
                              {{"p1", 3}, {"i1", 20}}},
                    StockCase{"restoreGivesBackTheRecipe",
                              "product",
                              "restoreStock",
                              "p1",
                              {{"quantity", 1}},
                              {"update product p1", "update ingredient i1", "update ingredient i2"},
                              {{"p1", 6}, {"i1", 22}, {"i2", 11}}},
                    StockCase{"productDelta",
                              "product",
                              "applyStockDelta",
                              "p1",
                              {{"delta", -5}},
                              {"update product p1"},
                              {{"p1", 0}}},
                    StockCase{"addRecipeLine",
                              "product",
                              "addIngredientToProduct",
                              "p2",
                              {{"ingredientId", "i3"}, {"quantity", 0.5}},
                              {"update productIngredient p2|i3"},
                              {}},
                    StockCase{"updateRecipeLine",
                              "product",
                              "updateIngredientQuantity",
                              "p1",
                              {{"ingredientId", "i1"}, {"quantity", 3}},
                              {"update productIngredient p1|i1"},
                              {}},
                    StockCase{"updateMissingRecipeLine",
                              "product",
                              "updateIngredientQuantity",
                              "p1",
                              {{"ingredientId", "i3"}, {"quantity", 3}},
                              {},
                              {}},
                    StockCase{"removeRecipeLine",
                              "product",
                              "removeIngredientFromProduct",
                              "p1",
                              {{"ingredientId", "i2"}},
                              {"delete productIngredient p1|i2"},
                              {}},
                    StockCase{"increase",
                              "ingredient",
                              "increaseStock",
                              "i3",
                              {{"quantity", 2}},
                              {"update ingredient i3"},
                              {{"i3", 3}}},
                    StockCase{"decreaseMayGoNegative",
                              "ingredient",
                              "decreaseStock",
                              "i3",
                              {{"amount", 4}},
                              {"update ingredient i3"},
                              {{"i3", -3}}},
                    StockCase{"ingredientDelta",
                              "ingredient",
                              "applyStockDelta",
                              "i2",
                              {{"delta", -4}},
                              {"update ingredient i2"},
                              {{"i2", 6}}},
                    StockCase{"adjustmentAddsLikeIn",
                              "stockMovement",
                              "registerMovement",
                              std::nullopt,
                              {{"entityType", "product"},
                               {"entityId", "p2"},
                               {"movementType", "adjustment"},
                               {"quantity", 3},
                               {"userId", "u1"}},
                              {"update stockMovement $id", "update product p2"},
                              {{"p2", 4}}},
                    StockCase{"waste",
                              "merma",
                              "createMerma",
                              std::nullopt,
                              {{"entityType", "ingredient"},
                               {"entityId", "i1"},
                               {"reason", "expired"},
                               {"quantity", 5},
                               {"userId", "u1"},
                               {"workingTurnId", "t1"}},
                              {"update merma $id", "update ingredient i1", "update stockMovement *",
                               "update workingTurn t1"},
                              {{"i1", 15}}},
                    StockCase{"purchase",
                              "purchase",
                              "createPurchase",
                              std::nullopt,
                              {{"items", purchaseLines}, {"userId", "u1"}, {"workingTurnId", "t1"}},
                              {"update product p2", "update ingredient i3", "update workingTurn t1",
                               "update purchase $id", "update purchaseItem *", "update purchaseItem *"},
                              {{"p2", 5}, {"i3", 2.5}}}),
    [](const testing::TestParamInfo<StockCase>& info) { return std::string(info.param.name); });

// Same pairing of fixture and table row for the refused commands; RefusalCase carries the expected
// error text in place of changes and stocks.
class StockActionRefusals : public StockActionsTest, public testing::WithParamInterface<RefusalCase> {};

// A refused action changes nothing: the stocks stay as seeded and no change is journaled.
TEST_P(StockActionRefusals, FailWithTheirTextAndMoveNoStock) {
    // The row supplies the command and the exact text it must fail with.
    const RefusalCase& c = GetParam();
    const Executed executed = execute(c.entityType, c.action, c.entityId, c.data);
    EXPECT_FALSE(executed.result.success());
    // The whole text is compared, including its leading "Bad state: ", "Exception: " or
    // "Unsupported operation: ", so rewording either part on the command side breaks these cases.
    EXPECT_EQ(executed.result.errorMessage().value_or(""), c.error);
    EXPECT_TRUE(executed.changes.empty());
    // Each seeded stock is checked, not just the one the command aims at, so a command that moves
    // one row before failing on another is caught. Reserving 1 of p3 is such a case: the product
    // has enough, the ingredient does not, and neither may move. The seeded values are whole
    // numbers, so exact comparison works.
    EXPECT_EQ(stock("p1"), 5);
    EXPECT_EQ(stock("p2"), 1);
    EXPECT_EQ(stock("p3"), 1);
    EXPECT_EQ(stock("i1"), 20);
    EXPECT_EQ(stock("i2"), 10);
    EXPECT_EQ(stock("i3"), 1);
    // Looks at the journal table itself in addition to the changes handed back by execute. The
    // zero also relies on the seeding helpers leaving sync_logs empty.
    EXPECT_EQ(m_db.count("sync_logs"), 0);
}

// Reserving 2 of p3 exceeds its stock of 1; reserving 1 passes that but needs 2 of i3 with 1
// there, and the text still names the product. The deltas would end at 1 - 2 = -1 and 1 - 4 = -3.
// A delta on an unknown product reads as short stock even when it is positive, while restoring or
// increasing an unknown row says that it was not found. decreaseStock wants its number under
// amount, not quantity. Movement and waste shortages have texts of their own, different from those
// of the product and ingredient actions.
INSTANTIATE_TEST_SUITE_P(
    EachRefusal, StockActionRefusals,
    testing::Values(RefusalCase{"reserveBeyondStock",
                                "product",
                                "reserveStock",
                                "p3",
                                {{"quantity", 2}},
                                "Bad state: Stock insuficiente para p3"},
                    RefusalCase{"reserveShortOfAnIngredient",
                                "product",
                                "reserveStock",
                                "p3",
                                {{"quantity", 1}},
                                "Bad state: Stock insuficiente para p3"},
                    RefusalCase{"deductBeyondStock",
                                "product",
                                "deductStock",
                                "p2",
                                {{"quantity", 2}},
                                "Bad state: Stock insuficiente para p2"},
                    RefusalCase{"productDeltaBelowZero",
                                "product",
                                "applyStockDelta",
                                "p2",
                                {{"delta", -2}},
                                "Bad state: Stock insuficiente para p2"},
                    RefusalCase{"ingredientDeltaBelowZero",
                                "ingredient",
                                "applyStockDelta",
                                "i3",
                                {{"delta", -4}},
                                "Bad state: Stock insuficiente para i3"},
                    RefusalCase{"unknownProductDelta",
                                "product",
                                "applyStockDelta",
                                "nope",
                                {{"delta", 1}},
                                "Bad state: Stock insuficiente para nope"},
                    RefusalCase{"restoreOfAnUnknownProduct",
                                "product",
                                "restoreStock",
                                "nope",
                                {{"quantity", 1}},
                                "Exception: Producto no encontrado: nope"},
                    RefusalCase{"increaseOfAnUnknownIngredient",
                                "ingredient",
                                "increaseStock",
                                "nope",
                                {{"quantity", 1}},
                                "Exception: Ingrediente no encontrado: nope"},
                    RefusalCase{"decreaseNeedsAmount",
                                "ingredient",
                                "decreaseStock",
                                "i3",
                                {{"quantity", 1}},
                                "Exception: Field amount is required"},
                    RefusalCase{"productActionNeedsItsId",
                                "product",
                                "deductStock",
                                std::nullopt,
                                {{"quantity", 1}},
                                "Exception: Entity id is required"},
                    RefusalCase{"movementBeyondStock",
                                "stockMovement",
                                "registerMovement",
                                std::nullopt,
                                {{"entityType", "product"},
                                 {"entityId", "p2"},
                                 {"movementType", "out"},
                                 {"quantity", 2},
                                 {"userId", "u1"}},
                                "Exception: Stock insuficiente para el producto p2"},
                    RefusalCase{"movementTypeIsAValueName",
                                "stockMovement",
                                "registerMovement",
                                std::nullopt,
                                {{"entityType", "product"},
                                 {"entityId", "p2"},
                                 {"movementType", "in"},
                                 {"quantity", 2},
                                 {"userId", "u1"}},
                                "Exception: Field movementType is not a value name: in"},
                    RefusalCase{"wasteBeyondStock",
                                "merma",
                                "createMerma",
                                std::nullopt,
                                {{"entityType", "ingredient"},
                                 {"entityId", "i3"},
                                 {"reason", "theft"},
                                 {"quantity", 2},
                                 {"userId", "u1"}},
                                "Exception: Stock insuficiente para el ingrediente i3"},
                    RefusalCase{"updatePurchaseNeedsItsId",
                                "purchase",
                                "updatePurchase",
                                std::nullopt,
                                {{"items", purchaseLines}},
                                "Exception: Field id is required"},
                    RefusalCase{"updateOfAnUnknownPurchase",
                                "purchase",
                                "updatePurchase",
                                std::nullopt,
                                {{"id", "nope"}, {"items", purchaseLines}},
                                "Exception: Compra no encontrada: nope"},
                    RefusalCase{"purchaseLinesAreObjects",
                                "purchase",
                                "createPurchase",
                                std::nullopt,
                                {{"items", Json::array({"p2"})}, {"userId", "u1"}},
                                "Exception: Field items holds an element that is not an object"},
                    RefusalCase{"unknownAction",
                                "product",
                                "reserve",
                                "p1",
                                {{"quantity", 1}},
                                "Unsupported operation: Unknown product custom action: reserve"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Who acted is the command's signed-in user, whatever the data names.
TEST_F(StockActionsTest, DocumentsRecordTheActingUserOverTheDataUser) {
    // Has to come before the commands, which run as the user set here. u2 is a seeded user and
    // differs from the u1 named in the data, so the stored id shows which of the two was taken.
    actAs(ActingUser{.id = "u2", .name = "Beto", .role = UserRole::cashier});
    // The incoming type is spelled in_ with the underscore; plain "in" is refused in the table
    // above.
    const Executed movement = execute("stockMovement", "registerMovement", std::nullopt,
                                      {{"entityType", "ingredient"},
                                       {"entityId", "i1"},
                                       {"movementType", "in_"},
                                       {"quantity", 1},
                                       {"userId", "u1"}});
    // No workingTurnId is given here, and the purchase is still expected to succeed.
    const Executed purchase =
        execute("purchase", "createPurchase", std::nullopt, {{"items", purchaseLines}, {"userId", "u1"}});
    // Both must have succeeded before their optional ids are dereferenced in the queries below.
    ASSERT_TRUE(movement.result.success() && purchase.result.success());
    test::DaoTestDatabase& db = m_db;
    // Each document is read back by the id its command answered with, so the check concerns the
    // stored row and not the answer.
    EXPECT_EQ(
        db.scalar("SELECT user_id FROM stock_movements WHERE id = ?", {*movement.result.resultEntityId()}),
        SqlValue(QStringLiteral("u2")));
    EXPECT_EQ(db.scalar("SELECT user_id FROM purchases WHERE id = ?", {*purchase.result.resultEntityId()}),
              SqlValue(QStringLiteral("u2")));
}

// Editing a purchase from two lines to one: the old lines go, the new one comes, and both the old and the
// new items are sent as whole rows with their new stock and buying price.
TEST_F(StockActionsTest, PurchaseEditReportsOldAndNewLinesAndItems) {
    // After this purchase p2 stands at 1 + 4 = 5 and i3 at 1 + 1.5 = 2.5, which is the state the
    // edit starts from.
    const Executed created =
        execute("purchase", "createPurchase", std::nullopt, {{"items", purchaseLines}, {"userId", "u1"}});
    ASSERT_TRUE(created.result.success());
    const QString id = *created.result.resultEntityId();
    // The new line names i2, which the first purchase does not touch, so old and new items cannot
    // be confused in the checks. The explicit array call keeps a single line wrapped in a list.
    const Json newLines = Json::array({{{"ingredientId", "i2"}, {"quantity", 2}, {"unitaryPriceBuy", 7}}});
    const Executed edited =
        execute("purchase", "updatePurchase", std::nullopt, {{"id", id.toStdString()}, {"items", newLines}});
    ASSERT_TRUE(edited.result.success()) << edited.result.errorMessage().value_or("").toStdString();
    // The edit rewrites the purchase in place: its id stays, only its lines are replaced.
    EXPECT_EQ(edited.result.resultEntityId(), id);
    // Two deletes stand for the two old lines and one purchaseItem update for the new one. The
    // three item updates cover both old items and the new one.
    EXPECT_TRUE(test::sameChanges(edited.changes,
                                  {"update ingredient i2", "update product p2", "update ingredient i3",
                                   "update purchase $id", "delete purchaseItem *", "delete purchaseItem *",
                                   "update purchaseItem *"},
                                  id))
        << QStringList(edited.changes.begin(), edited.changes.end()).join(", ").toStdString();
    // The old quantities are taken back, 5 - 4 = 1 and 2.5 - 1.5 = 1, and the new one is added, 10
    // + 2 = 12.
    EXPECT_EQ(stock("p2"), 1);
    EXPECT_DOUBLE_EQ(stock("i3"), 1);
    EXPECT_EQ(stock("i2"), 12);
    // The buying price of the new line, 7, is written to the ingredient itself. The expected value
    // is a double, matching how the price is stored.
    EXPECT_EQ(m_db.scalar("SELECT unitary_price_buy FROM ingredients WHERE id = 'i2'"), SqlValue(7.0));
}

// A return gives the units back to the product and its recipe and reports the sale with all its lines.
TEST_F(StockActionsTest, ReturnReportsTheSaleItsLinesAndTheStockItGaveBack) {
    test::DaoTestDatabase& db = m_db;
    // 10 % off the lines' 30.00: a client's return refunds its share of the 27.00 paid, as one made here.
    db.execute("INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id) "
               "VALUES ('s1', 27, 'cash', 27, 0, 't1')");
    // The lines add up to 2 * 10 + 1 * 10 = 30 against a sale total of 27. The sale is inserted
    // directly with SQL, so it takes no stock and the seeded quantities still stand before the
    // return.
    db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
               "('si1', 's1', 'p1', 2, 10, 20), ('si2', 's1', 'p2', 1, 10, 10)");
    // Returns one of the two units sold on si1, which leaves one that can still be returned.
    const Executed executed = execute("return", "createReturn", std::nullopt,
                                      {{"items", Json::array({{{"saleItemId", "si1"}, {"quantity", 1}}})},
                                       {"saleId", "s1"},
                                       {"reason", "damaged"},
                                       {"userId", "u1"}});
    ASSERT_TRUE(executed.result.success()) << executed.result.errorMessage().value_or("").toStdString();
    // Only si1 is returned, yet si2 and its product p2 are expected too, because the sale is
    // reported with its full set of lines and their products.
    EXPECT_TRUE(test::sameChanges(executed.changes,
                                  {"update product p1", "update ingredient i1", "update ingredient i2",
                                   "update product p2", "update saleReturn $id", "update sale s1",
                                   "update saleReturnItem *", "update saleItem si1", "update saleItem si2"},
                                  *executed.result.resultEntityId()))
        << QStringList(executed.changes.begin(), executed.changes.end()).join(", ").toStdString();
    // One unit comes back: p1 goes from 5 to 6, and i1 gains the 2 that a unit uses, 20 to 22.
    EXPECT_EQ(stock("p1"), 6);
    EXPECT_EQ(stock("i1"), 22);
    // The unit cost 10, but the client paid 27 of 30, so the refund is 10 * 27 / 30 = 9. No WHERE
    // is needed, since this is the only return so far.
    EXPECT_EQ(db.scalar("SELECT total FROM sale_returns"), SqlValue(9.0));

    // Two units were sold and one is already back, so asking for 2 exceeds the 1 that remains,
    // although it would have fitted the original line. The test shows that earlier returns count
    // against the limit.
    const Executed tooMany = execute("return", "createReturn", std::nullopt,
                                     {{"items", Json::array({{{"saleItemId", "si1"}, {"quantity", 2}}})},
                                      {"saleId", "s1"},
                                      {"reason", "other"},
                                      {"userId", "u1"}});
    EXPECT_EQ(tooMany.result.errorMessage().value_or(""),
              "Exception: No se puede devolver más de lo vendido. Disponible: 1");
}

} // namespace
} // namespace brixo
