/*
 * Checks which changes a delete command reports besides the deleted row itself. A test inserts
 * linked rows through the database helpers or plain SQL, runs a delete through CrudTestService,
 * and compares the ordered change names with the rows that went along or were read again
 * afterwards. The setup bypasses the service, so none of it shows up among the recorded changes.
 * Every expected list begins with the row named in the command, and the order of the rest is part
 * of the check.
 */
#include "crud_test_service.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class CrudAffectedTest : public testing::Test {
protected:
    CrudAffectedTest() {
        m.db.addUser("u1");
        m.db.addWorkingTurn("t1", "u1");
    }

    // Returns the payload of the first matching change, so a row reported twice yields its earlier
    // payload. Throws when nothing matches, which fails the test at that point. Read the result
    // before the next execute, which clears m.changes.
    const Json& payloadOf(const QString& entityType, const QString& id) {
        for (const CommittedChange& change : m.changes)
            if (change.operation.entityType() == entityType && change.operation.entityId() == id)
                return *change.operation.data();
        throw std::runtime_error("no change for " + id.toStdString());
    }

    test::CrudTestService m;
};

// The two products share ingredient i2, which shows whether repeated rows are merged.
TEST_F(CrudAffectedTest, DeletingASaleReportsItsLinesThenEachProductAndRecipeIngredient) {
    m.db.addProduct("p1", 5);
    m.db.addProduct("p2", 5);
    for (const char* ingredient : {"i1", "i2", "i3"})
        m.db.addIngredient(ingredient, 10);
    m.db.addRecipeLine("p1", "i1", 1);
    m.db.addRecipeLine("p1", "i2", 1);
    m.db.addRecipeLine("p2", "i2", 1);
    m.db.addRecipeLine("p2", "i3", 1);
    m.db.execute(
        "INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES ('s1', 9, 9, 0, 't1')");
    // Adding the lines by SQL leaves p1 at stock 5; deleting the sale gives back the 2 of l1,
    // hence the 7 expected below.
    m.db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
                 "('l1', 's1', 'p1', 2, 3, 6), ('l2', 's1', 'p2', 1, 3, 3)");

    const CommandResult result = m.execute(Command::delete_("sale", "s1"));

    ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    // Lines come first, then each product followed by its own ingredients. Ingredient i2 is listed
    // twice, once under p1 and once under p2, because repeats are kept.
    EXPECT_EQ(m.changeNames(),
              QStringList({"delete sale s1", "delete saleItem l1", "delete saleItem l2", "update product p1",
                           "update ingredient i1", "update ingredient i2", "update product p2",
                           "update ingredient i2", "update ingredient i3"}));
    EXPECT_EQ(m.db.count("sale_items"), 0);
    // Re-read after the delete: the stock the sale held is back.
    EXPECT_EQ(payloadOf("product", "p1")["stock"], 7);
    EXPECT_FALSE(payloadOf("product", "p1").contains("images"));
}

// The rows of a2 are the control: ua2 must survive and p2 must not be reported.
TEST_F(CrudAffectedTest, DeletingAnAreaReportsItsUserAreasAndItsProductsWithoutArea) {
    m.db.addArea("a1");
    m.db.addArea("a2");
    m.db.addProduct("p1", 1);
    m.db.addProduct("p2", 1);
    m.db.execute("UPDATE products SET area_id = 'a1' WHERE id = 'p1'");
    m.db.execute("UPDATE products SET area_id = 'a2' WHERE id = 'p2'");
    m.db.execute(
        "INSERT INTO user_areas (id, user_id, area_id) VALUES ('ua1', 'u1', 'a1'), ('ua2', 'u1', 'a2')");

    const CommandResult result = m.execute(Command::delete_("area", "a1"));

    ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    EXPECT_EQ(m.changeNames(), QStringList({"delete area a1", "delete userArea ua1", "update product p1"}));
    // The product outlives its area, so it is an update whose payload carries an explicit null.
    EXPECT_TRUE(payloadOf("product", "p1")["areaId"].is_null());
    EXPECT_EQ(m.db.count("user_areas"), 1);
}

TEST_F(CrudAffectedTest, DeletingAPurchaseLineReRereadsItsItemAndAReturnItsSale) {
    m.db.addIngredient("i1", 10);
    m.db.execute("INSERT INTO purchases (id, total, user_id) VALUES ('b1', 4, 'u1')");
    // Line bl1 points at an ingredient and bl2 at none, which covers both outcomes of the delete.
    m.db.execute(
        "INSERT INTO purchase_items (id, purchase_id, ingredient_id, quantity, unitary_price_buy, total) "
        "VALUES ('bl1', 'b1', 'i1', 4, 1, 4), ('bl2', 'b1', NULL, 1, 1, 1)");

    ASSERT_TRUE(m.execute(Command::delete_("purchaseItem", "bl1")).success());
    EXPECT_EQ(m.changeNames(), QStringList({"delete purchaseItem bl1", "update ingredient i1"}));
    // Deleting a purchase takes its goods out of stock again: 10 - 4 = 6.
    EXPECT_DOUBLE_EQ(payloadOf("ingredient", "i1")["stock"].get<double>(), 6.0);

    ASSERT_TRUE(m.execute(Command::delete_("purchaseItem", "bl2")).success());
    // Without an ingredient there is nothing to read again, so only the line itself is reported.
    EXPECT_EQ(m.changeNames(), QStringList({"delete purchaseItem bl2"}));
}

TEST_F(CrudAffectedTest, DeletingAWorkingTurnReportsItsComandasAndTheirItems) {
    m.db.addArea("a1");
    m.db.addProduct("p1", 1);
    m.db.addPreSale("ps1");
    m.db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                 "VALUES ('c1', 'a1', 'ps1', 't1', 'pendiente')");
    m.db.execute(
        "INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('ci1', 'c1', 'p1', 1)");

    const CommandResult result = m.execute(Command::delete_("workingTurn", "t1"));

    ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    // The deletes run from parent to child. Product p1 is only referenced by the item, so it is
    // not reported.
    EXPECT_EQ(m.changeNames(),
              QStringList({"delete workingTurn t1", "delete comanda c1", "delete comandaItem ci1"}));
}

} // namespace
} // namespace brixo
