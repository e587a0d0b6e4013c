/*
 * Sends cart line, cart instance and pre-sale commands through the appliers and then checks rows,
 * stock and journal. The fixture prepares one product with a recipe of one ingredient and one
 * cart, so a changed cart line shows in two stocks at once. Commands meant to succeed go through
 * EXPECT_APPLIED, and those meant to fail are compared by their error text. The base fixture
 * supplies the database and the helpers that run a command or read a single value.
 */
#include "applier_test_fixture.h"
#include "data/daos/sync_logs_dao.h"

namespace brixo {
namespace {

// The default cart is the one the fixture creates, and the product is fixed to the only one it
// has. Another cart id gives a line whose cart may not exist.
Json cartLine(qint64 quantity, const char* cartInstanceId = "ci1") {
    return Json{{"cartInstanceId", cartInstanceId}, {"productId", "p1"}, {"quantity", quantity}};
}

class PosAppliersTest : public test::ApplierTest {
protected:
    // There are 10 pieces of p1 and 10.0 of i1, with 0.5 of i1 in each piece, so 3 pieces in a
    // cart take 1.5 of the ingredient. Rows that others refer to are added first.
    PosAppliersTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 10);
        m_db.addIngredient("i1", 10.0);
        m_db.addRecipeLine("p1", "i1", 0.5);
        m_db.addCartInstance("ci1", "u1");
    }

    // The quantity is the new total of the line, not a difference. The same update command creates
    // a missing line, changes an existing one and removes it at zero.
    CommandResult setLine(qint64 quantity) {
        return execute(Command::update("cartItem", "ci1_p1", cartLine(quantity)));
    }

    // back() needs at least one entry, so this may be called only after a command that was
    // applied.
    SyncLog lastJournalRow() {
        return m_db.run([](Connection& c) { return SyncLogsDao().getEntriesSince(c, 0); }).back();
    }

    // Has no filter, so it is meant for the moments when exactly one line is stored.
    QString lineId() { return std::get<QString>(value("SELECT id FROM cart_items")); }
};

TEST_F(PosAppliersTest, CartLineOfAnInstanceTheServerLacksFailsAtAnyQuantity) {
    // Zero would remove a line and 2 would add one. The cart is checked in both cases, so a zero
    // for an unknown cart is not passed over as nothing to do.
    for (const qint64 quantity : {0, 2}) {
        EXPECT_EQ(failure(Command::update("cartItem", "ghost_p1", cartLine(quantity, "ghost"))),
                  "Bad state: Cart instance ghost does not exist on server")
            << quantity;
    }
    EXPECT_EQ(m_db.count("cart_items"), 0);
    EXPECT_EQ(m_db.productStock("p1"), 10);
}

// Each step sets the line to a quantity; the product and its recipe reserve or give back the difference.
TEST_F(PosAppliersTest, CartLineReservesAndGivesBackTheDifference) {
    struct Step {
        qint64 quantity;
        qint64 productStock;
        double ingredientStock;
        qint64 lines;
    };
    // From 3 to 5 reserves 2 more: the product falls from 7 to 5 and the ingredient by 2 times
    // 0.5, from 8.5 to 7.5. From 5 to 2 gives back 3 pieces and 1.5. At 0 both stocks are full
    // again and the line is gone.
    const std::vector<Step> steps{{3, 7, 8.5, 1}, {5, 5, 7.5, 1}, {2, 8, 9.0, 1}, {0, 10, 10.0, 0}};
    QString storedId;
    for (const Step& step : steps) {
        EXPECT_APPLIED(setLine(step.quantity));
        EXPECT_EQ(m_db.productStock("p1"), step.productStock) << step.quantity;
        EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), step.ingredientStock) << step.quantity;
        ASSERT_EQ(m_db.count("cart_items"), step.lines) << step.quantity;
        if (step.lines > 0) {
            // Taken once, at the first step, so later steps can show that the id never changes and
            // the last one can still compare the journal after the row is gone.
            if (storedId.isEmpty())
                storedId = lineId();
            EXPECT_EQ(lineId(), storedId) << "the line keeps its row id";
            EXPECT_EQ(value("SELECT quantity FROM cart_items"), SqlValue(step.quantity));
        }
        // The journal names the line by its row id, also once it is gone.
        const SyncLog row = lastJournalRow();
        EXPECT_EQ(row.entityId, storedId) << step.quantity;
        EXPECT_EQ(row.opType, step.lines > 0 ? "update" : "delete") << step.quantity;
    }
}

TEST_F(PosAppliersTest, RefusedReservationFailsTheCommandAndKeepsTheLine) {
    EXPECT_APPLIED(setLine(3));
    // Going from 3 to 5 pieces needs 2 times 0.5, which is 1.0 of the ingredient, and now only 0.5
    // is left. The product alone would suffice with its 7.
    m_db.execute("UPDATE ingredients SET stock = 0.5");
    EXPECT_EQ(failure(Command::update("cartItem", "ci1_p1", cartLine(5))),
              "Bad state: Stock insuficiente para reservar 2 de p1");
    EXPECT_EQ(value("SELECT quantity FROM cart_items"), SqlValue(qint64(3)));
    // The product has not moved either: when the recipe cannot be covered, no half of the
    // reservation stays behind.
    EXPECT_EQ(m_db.productStock("p1"), 7);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), 0.5);
}

TEST_F(PosAppliersTest, CartLineWritesItsFieldsAndReadsNothingWithoutData) {
    Json data = cartLine(2);
    data.update(Json{{"discountType", "percentage"},
                     {"discountValue", 10.0},
                     {"sendStrategy", "immediate"},
                     {"notes", "sin hielo"}});
    EXPECT_APPLIED(execute(Command::update("cartItem", "ci1_p1", data)));
    EXPECT_EQ(value("SELECT notes FROM cart_items"), SqlValue(QStringLiteral("sin hielo")));
    // A line sent without "notes" keeps its note.
    EXPECT_APPLIED(setLine(3));
    EXPECT_EQ(value("SELECT notes FROM cart_items"), SqlValue(QStringLiteral("sin hielo")));

    // An unknown name fails the command instead of being stored as it came or taken as absent.
    data["sendStrategy"] = "someday";
    EXPECT_EQ(failure(Command::update("cartItem", "ci1_p1", data)),
              "Exception: Field sendStrategy is not a known name");

    // A delete is accepted but changes nothing, and the line is still there; setting the quantity
    // to 0 is what removes it.
    EXPECT_APPLIED(execute(Command::delete_("cartItem", "ci1_p1")));
    EXPECT_EQ(m_db.count("cart_items"), 1);
}

// The lines go with the cart, while its pre-sales are kept and detached by clearing their cart
// reference, whatever their status.
TEST_F(PosAppliersTest, CartInstanceDeleteTakesItsLinesAndLeavesItsPreSales) {
    EXPECT_APPLIED(setLine(3));
    m_db.addPreSale("ps1", "ci1");
    m_db.addPreSale("ps2", "ci1");
    m_db.execute("UPDATE pre_sales SET status = 'paid' WHERE id = 'ps2'");
    m_db.addArea("a1");
    m_db.addWorkingTurn("wt1", "u1");
    // Hangs on the paid pre-sale, so its survival shows that the delete does not reach on through
    // the pre-sales.
    m_db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, priority) VALUES "
                 "('k1', 'a1', 'ps2', 'wt1', 'enPreparacion', 0)");

    EXPECT_APPLIED(execute(Command::delete_("cartInstance", "ci1")));
    EXPECT_EQ(m_db.count("cart_instances"), 0);
    EXPECT_EQ(m_db.count("cart_items"), 0);
    // The 3 reserved pieces stay reserved, unlike when a line is set to 0. Code that deletes a
    // cart has to empty its lines first if the stock is to return.
    EXPECT_EQ(m_db.productStock("p1"), 7) << "the caller gives the stock back";
    EXPECT_EQ(m_db.count("pre_sales"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM pre_sales WHERE cart_instance_id IS NULL"), SqlValue(qint64(2)));
    EXPECT_EQ(m_db.count("comandas"), 1);
}

TEST_F(PosAppliersTest, CartInstanceUpsertOpensOnePreSaleWhenAsked) {
    const Json data{{"id", "ci2"}, {"userId", "u1"}, {"name", "Mesa 2"}, {"createPreSale", true}};
    // The second send finds the cart already there and must not open another pre-sale for it.
    for (int sent = 0; sent < 2; ++sent)
        EXPECT_APPLIED(execute(Command::create("cartInstance", data)));
    EXPECT_EQ(value("SELECT COUNT(*) FROM pre_sales WHERE cart_instance_id = 'ci2'"), SqlValue(qint64(1)));
    // isActive was not sent, and the new cart is stored as inactive.
    EXPECT_EQ(value("SELECT is_active FROM cart_instances WHERE id = 'ci2'"), SqlValue(qint64(0)));

    // The flag is a text here and not a boolean. That does not fail the command, and the new name
    // is written.
    EXPECT_APPLIED(execute(
        Command::update("cartInstance", "ci2",
                        Json{{"id", "ci2"}, {"userId", "u1"}, {"name", "Barra"}, {"createPreSale", "yes"}})));
    EXPECT_EQ(value("SELECT name FROM cart_instances WHERE id = 'ci2'"), SqlValue(QStringLiteral("Barra")));
    EXPECT_EQ(failure(Command::create("cartInstance", Json{{"id", "ci3"}, {"userId", "u1"}})),
              "Exception: Field name is required");
}

// Follows pre-sales through their states: active when created, paid once a sale is attached,
// cancelled when that status is sent.
TEST_F(PosAppliersTest, PreSaleIsCreatedPaidWithItsCartEmptiedOrCancelled) {
    EXPECT_APPLIED(execute(Command::create("preSale", Json{{"id", "ps1"}, {"cartInstanceId", "ci1"}})));
    EXPECT_EQ(value("SELECT status FROM pre_sales WHERE id = 'ps1'"), SqlValue(QStringLiteral("active")));

    // Puts a line into the cart, so that the count of zero after payment means it was emptied and
    // not that it had been empty all along.
    EXPECT_APPLIED(setLine(2));
    m_db.addWorkingTurn("wt1", "u1");
    m_db.execute("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES "
                 "('s1', 10, 10, 0, 'wt1')");
    // No status is sent: the sale id alone makes the pre-sale paid, and the cart named beside it
    // loses its lines.
    EXPECT_APPLIED(execute(
        Command::update("preSale", "ps1", Json{{"id", "ps1"}, {"saleId", "s1"}, {"cartInstanceId", "ci1"}})));
    // Joins both columns so that one comparison covers them; a NULL in either would make the whole
    // value NULL.
    EXPECT_EQ(value("SELECT status || sale_id FROM pre_sales WHERE id = 'ps1'"),
              SqlValue(QStringLiteral("paids1")));
    EXPECT_EQ(m_db.count("cart_items"), 0);

    m_db.addPreSale("ps2", "ci1");
    EXPECT_APPLIED(execute(Command::update("preSale", "ps2", Json{{"id", "ps2"}, {"status", "cancelled"}})));
    EXPECT_EQ(value("SELECT status FROM pre_sales WHERE id = 'ps2'"), SqlValue(QStringLiteral("cancelled")));

    EXPECT_EQ(failure(Command::update("preSale", "ps2", Json{{"id", "ps2"}, {"status", "closed"}})),
              "Exception: Field status is not a known name");
    // Removes ps2 alone; the paid ps1 is the one that remains.
    EXPECT_APPLIED(execute(Command::delete_("preSale", "ps2")));
    EXPECT_EQ(m_db.count("pre_sales"), 1);
}

} // namespace
} // namespace brixo
