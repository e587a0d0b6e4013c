/*
 * Tests the sale actions from the command down to the stored rows: checkout, createSale and the
 * total over a date range. The fixture builds a cart with an active pre-sale, and the tests send
 * variations of one sale's data. Successful commands are checked by the rows they wrote and the
 * ordered changes they reported. Failed ones are checked by everything that must have stayed as it
 * was, since a checkout spans stock, turn, ticket and cart and has to apply completely or not at
 * all.
 */
#include "custom_command_test.h"

namespace brixo::test {
namespace {

// A cart c1 of user u1 with two lines, p1 x2 and p2 x1, p2 made with ingredient i1; its pre-sale ps1 and
// the open turn t1.
class SaleActionsTest : public CustomCommandTest {
protected:
    SaleActionsTest() {
        m_db.addUser("u1");
        m_db.addUser("u2");
        m_db.addProduct("p1", 5);
        m_db.addProduct("p2", 3);
        m_db.addIngredient("i1", 2.0);
        m_db.addRecipeLine("p2", "i1", 1.0);
        m_db.addWorkingTurn("t1", "u1");
        m_db.addCartInstance("c1", "u1");
        m_db.addPreSale("ps1", "c1");
        // Cart lines are added through the DAO, which works on a connection, so the calls run
        // inside m_db.run.
        m_db.run([this](Connection& connection) {
            m_db.app().cartDao().addItemToCart(connection, "c1", "p1", 2);
            m_db.app().cartDao().addItemToCart(connection, "c1", "p2", 1);
        });
        // The line ids are read now because checkout deletes the lines, and the expected changes
        // still need to name them.
        m_lineP1 = line("p1");
        m_lineP2 = line("p2");
    }

    QString line(const QString& productId) {
        return text("SELECT id FROM cart_items WHERE cart_instance_id = 'c1' AND product_id = ?",
                    {productId});
    }

    // The amounts agree with each other: 2 x 10 + 5 = 25, and 30 paid leaves 5 in change. Only the
    // second line has a discount, and some numbers are whole and some real, so both kinds must be
    // accepted.
    static Json saleData() {
        return Json{
            {"items",
             {{{"productId", "p1"}, {"quantity", 2}, {"price", 10.0}, {"total", 20.0}},
              {{"productId", "p2"}, {"quantity", 1}, {"price", 5}, {"total", 5.0}, {"discountAmount", 0.5}}}},
            {"total", 25.0},
            {"paymentMethod", "Efectivo"},
            {"amountPaid", 30},
            {"change", 5.0},
            {"workingTurnId", "t1"},
            {"servedByUserId", "u1"}};
    }

    // Checkout takes the same data as createSale plus the ticket to pay and the cart to empty.
    static Json checkoutData() {
        Json data = saleData();
        data["preSaleId"] = "ps1";
        data["cartInstanceId"] = "c1";
        return data;
    }

    QString m_lineP1;
    QString m_lineP2;
};

TEST_F(SaleActionsTest, CheckoutStoresTheSalePaysTheTicketAndRanksEveryRowItTouched) {
    const CommandResult result = custom("checkout", "sale", std::nullopt, checkoutData());
    ASSERT_TRUE(result.success()) << errorOf(result);

    const QString saleId = *result.resultEntityId();
    // The id of the next ticket is generated during checkout and is known only from the result
    // data.
    const QString newPreSaleId =
        QString::fromStdString(result.resultData()->at("newPreSaleId").get<std::string>());
    EXPECT_EQ(text("SELECT id FROM sales"), saleId);
    EXPECT_NE(newPreSaleId, "ps1");
    EXPECT_EQ(text("SELECT status FROM pre_sales WHERE id = ?", {newPreSaleId}), "active");
    EXPECT_EQ(text("SELECT sale_id FROM pre_sales WHERE id = 'ps1' AND status = 'paid'"), saleId);
    EXPECT_EQ(m_db.scalar("SELECT accumulated_sales FROM working_turns WHERE id = 't1'"), SqlValue(25.0));
    // The lines go but the cart itself stays, ready for the next ticket.
    EXPECT_EQ(m_db.count("cart_items"), 0);
    EXPECT_EQ(m_db.count("cart_instances"), 1);

    const QString lineA = text("SELECT id FROM sale_items WHERE product_id = 'p1'");
    const QString lineB = text("SELECT id FROM sale_items WHERE product_id = 'p2'");
    // Rows that others refer to come before the rows that refer to them: products and turn, then
    // the sale, then the paid ticket, the cart, the new ticket and the lines. Within one kind the
    // order follows the sale, p1 before p2.
    EXPECT_EQ(changes(), QStringList({"update product p1", "update product p2", "update workingTurn t1",
                                      "update sale " + saleId, "update preSale ps1", "update cartInstance c1",
                                      "update preSale " + newPreSaleId, "delete cartItem " + m_lineP1,
                                      "delete cartItem " + m_lineP2, "update saleItem " + lineA,
                                      "update saleItem " + lineB}));
    EXPECT_EQ(changed("preSale", "ps1").at("status"), "paid");
    EXPECT_EQ(changed("sale", saleId).at("servedByUserId"), "u1");
    // One log row for each of the 11 changes above; the result's sequence number is the id of the
    // last one.
    EXPECT_EQ(m_db.count("sync_logs"), 11);
    EXPECT_EQ(SqlValue(result.seq().value_or(0)), m_db.scalar("SELECT MAX(id) FROM sync_logs"));
}

// The data says u1, but the signed-in user u2 is recorded.
TEST_F(SaleActionsTest, TheSaleIsServedByTheActingUserWhenTheCommandHasOne) {
    m_users.signIn({"u2", "u2", UserRole::cashier});
    const CommandResult result = custom("checkout", "sale", std::nullopt, checkoutData());
    ASSERT_TRUE(result.success()) << errorOf(result);
    EXPECT_EQ(text("SELECT served_by_user_id FROM sales"), "u2");
}

TEST_F(SaleActionsTest, AStockBelowZeroFailsNamingItAndKeepsTheTicketAndTheCart) {
    struct Case {
        const char* shortage;
        const char* undo;
        const char* error;
    };
    // Each case breaks the stock in its own way and names the id that the error must mention: a
    // product, an ingredient of p2's recipe, and a recipe line whose ingredient i9 does not exist.
    // A missing row counts as insufficient stock.
    const Case cases[] = {
        {"UPDATE products SET stock = -1 WHERE id = 'p2'", "UPDATE products SET stock = 3 WHERE id = 'p2'",
         "Bad state: Stock insuficiente: p2"},
        {"UPDATE ingredients SET stock = -1 WHERE id = 'i1'",
         "UPDATE ingredients SET stock = 2 WHERE id = 'i1'", "Bad state: Stock insuficiente: i1"},
        {"UPDATE product_ingredients SET ingredient_id = 'i9'",
         "UPDATE product_ingredients SET ingredient_id = 'i1'", "Bad state: Stock insuficiente: i9"},
    };
    m_db.execute("PRAGMA foreign_keys = OFF");
    for (const Case& c : cases) {
        m_db.execute(c.shortage);
        const CommandResult result = custom("checkout", "sale", std::nullopt, checkoutData());
        // Undone before the checks, so that the next case starts from good stock and fails only
        // for its own reason.
        m_db.execute(c.undo);
        EXPECT_EQ(errorOf(result), c.error);
        EXPECT_EQ(text("SELECT status FROM pre_sales WHERE id = 'ps1'"), "active");
        EXPECT_EQ(m_db.count("cart_items"), 2);
        EXPECT_EQ(m_db.count("sales"), 0);
        EXPECT_EQ(m_db.count("pre_sales"), 1);
        EXPECT_EQ(m_db.count("sync_logs"), 0);
        EXPECT_EQ(m_db.scalar("SELECT accumulated_sales FROM working_turns"), SqlValue(0.0));
        EXPECT_TRUE(changes().isEmpty());
    }
    // The first two lines are in order here, so p9 alone makes the checkout fail.
    Json unknownProduct = checkoutData();
    unknownProduct["items"].push_back({{"productId", "p9"}, {"quantity", 1}, {"price", 1}, {"total", 1}});
    EXPECT_EQ(errorOf(custom("checkout", "sale", std::nullopt, unknownProduct)),
              "Bad state: Stock insuficiente: p9");
}

TEST_F(SaleActionsTest, ASecondCheckoutOfThePaidTicketFailsAndStoresNoSale) {
    ASSERT_TRUE(custom("checkout", "sale", std::nullopt, checkoutData()).success());
    const CommandResult again = custom("checkout", "sale", std::nullopt, checkoutData());
    // The ticket's state blocks the second checkout, and the counts below are those of the first:
    // one sale, two lines and 25.0 on the turn, not 50.0.
    EXPECT_EQ(errorOf(again), "Exception: No se puede marcar como pagada una pre-venta en estado paid");
    EXPECT_EQ(m_db.count("sales"), 1);
    EXPECT_EQ(m_db.count("sale_items"), 2);
    EXPECT_EQ(m_db.scalar("SELECT accumulated_sales FROM working_turns"), SqlValue(25.0));
}

// A sale without lines is accepted; the second pre-sale is the newly opened ticket.
TEST_F(SaleActionsTest, CheckoutOfAnEmptyListStillPaysClearsAndOpensTheNextTicket) {
    Json data = checkoutData();
    data["items"] = Json::array();
    const CommandResult result = custom("checkout", "sale", std::nullopt, data);
    ASSERT_TRUE(result.success()) << errorOf(result);
    EXPECT_EQ(m_db.count("sale_items"), 0);
    EXPECT_EQ(m_db.count("cart_items"), 0);
    EXPECT_EQ(text("SELECT status FROM pre_sales WHERE id = 'ps1'"), "paid");
    EXPECT_EQ(m_db.count("pre_sales"), 2);
}

// Here the cart keeps its two lines and the ticket stays active, so neither appears among the
// changes.
TEST_F(SaleActionsTest, CreateSaleStoresTheSaleAloneWithItsLines) {
    Json data = saleData();
    data["createdAt"] = 1700000000000;
    data["taxBreakdown"] =
        Json{{"items", {{{"taxId", "iva"}, {"name", "IVA"}, {"rate", 16}, {"amount", 4}}}}};
    const CommandResult result = custom("createSale", "sale", std::nullopt, data);
    ASSERT_TRUE(result.success()) << errorOf(result);
    const QString saleId = *result.resultEntityId();
    const QString lineA = text("SELECT id FROM sale_items WHERE product_id = 'p1'");
    const QString lineB = text("SELECT id FROM sale_items WHERE product_id = 'p2'");
    EXPECT_EQ(changes(),
              QStringList({"update product p1", "update product p2", "update workingTurn t1",
                           "update sale " + saleId, "update saleItem " + lineA, "update saleItem " + lineB}));
    // Sent in milliseconds, stored in seconds.
    EXPECT_EQ(m_db.scalar("SELECT created_at FROM sales"), SqlValue(qint64(1700000000)));
    EXPECT_EQ(changed("sale", saleId).at("taxBreakdown").at("items").size(), 1u);
    EXPECT_EQ(changed("saleItem", lineB).at("discountAmount"), 0.5);
    EXPECT_EQ(m_db.count("cart_items"), 2);
    EXPECT_EQ(text("SELECT status FROM pre_sales"), "active");
    EXPECT_EQ(result.resultData(), data) << "an action without result data echoes the command's";
}

TEST_F(SaleActionsTest, MissingOrMalformedSaleDataFails) {
    struct Case {
        const char* name;
        Json change;
    };
    const Case cases[] = {
        {"no items", Json{{"items", nullptr}}},
        {"a line that is not an object", Json{{"items", {1}}}},
        {"no total", Json{{"total", nullptr}}},
        {"an unreadable date", Json{{"createdAt", "yesterday"}}},
    };
    for (const Case& c : cases) {
        Json data = saleData();
        // Overwrites just the one key and stores a null as a value instead of removing the key, so
        // every case differs from valid data in a single place.
        data.update(c.change);
        const CommandResult result = custom("createSale", "sale", std::nullopt, data);
        EXPECT_FALSE(result.success()) << c.name;
        EXPECT_EQ(m_db.count("sales"), 0) << c.name;
    }
}

// The first two sales lie exactly on the start and the end, so both bounds are included: 25 + 25 =
// 50. The third lies after the end and is left out.
TEST_F(SaleActionsTest, TotalSalesByDateRangeSumsTheSalesInsideBothBounds) {
    for (const qint64 at : {1700000000000, 1700000100000, 1800000000000}) {
        Json data = saleData();
        data["createdAt"] = at;
        ASSERT_TRUE(custom("createSale", "sale", std::nullopt, data).success());
    }
    const CommandResult result = custom("getTotalSalesByDateRange", "sale", std::nullopt,
                                        Json{{"start", 1700000000000}, {"end", 1700000100000}});
    ASSERT_TRUE(result.success()) << errorOf(result);
    EXPECT_EQ(result.resultData(), Json({{"total", 50.0}}));
    EXPECT_TRUE(changes().isEmpty());
    // Both bounds are required; leaving out the end is an error and not an open range.
    EXPECT_FALSE(custom("getTotalSalesByDateRange", "sale", std::nullopt, Json{{"start", 0}}).success());
}

} // namespace
} // namespace brixo::test
