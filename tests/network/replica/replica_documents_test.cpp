/*
 * Checks the rules for carts, pre-sales, kitchen orders, products, stock documents, turns, users
 * and sales against a seeded database. Most tests send partial payloads and read the row back as
 * one joined string, which shows which missing keys keep the stored value, which reset it and
 * which make the change fail. Steps within a test build on each other, since later payloads depend
 * on rows left by earlier ones. Stock expectations start from the amounts seeded in the
 * constructor.
 */
#include "core/l10n/l10n.h"
#include "replica_test_fixture.h"

namespace brixo {
namespace {

class ReplicaDocumentsTest : public test::ReplicaTest {
protected:
    // Later sums rely on these amounts: 5 of each product and 2.0 of the ingredient. The working
    // turn and cart are the parents that the documents below refer to.
    ReplicaDocumentsTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 5);
        m_db.addProduct("p2", 5);
        m_db.addIngredient("i1", 2.0);
        m_db.addArea("a1");
        m_db.addWorkingTurn("w1", "u1");
        m_db.addCartInstance("c1", "u1");
    }

    // Carries no id, so the stored row takes the operation's entity id, as in c1_p1=2.
    Json cartLine(qint64 quantity) const {
        return Json{{"cartInstanceId", "c1"}, {"productId", "p1"}, {"quantity", quantity}};
    }
    // Joins the rows into one string, so a duplicate line would show up after a comma. An empty
    // table gives NULL here, so emptied carts are checked by count.
    QString lines() { return text("SELECT group_concat(id || '=' || quantity) FROM cart_items"); }
};

TEST_F(ReplicaDocumentsTest, CartLineIsOnePerCartAndProduct) {
    update("cartItem", "c1_p1", cartLine(2));
    EXPECT_EQ(lines(), "c1_p1=2");
    Json renamed = cartLine(3);
    renamed["id"] = "l7";
    // The line is found by cart and product, then takes the payload's id. The quantity replaces
    // the old one: 2 followed by 3 gives 3, not 5.
    update("cartItem", "c1_p1", renamed);
    EXPECT_EQ(lines(), "l7=3");
    // Quantity zero deletes the line, although it is now stored as l7 and addressed as c1_p1.
    // Sending it again must not insert an empty line.
    update("cartItem", "c1_p1", cartLine(0));
    EXPECT_EQ(m_db.count("cart_items"), 0);
    update("cartItem", "c1_p1", cartLine(0));
    EXPECT_EQ(m_db.count("cart_items"), 0);
}

TEST_F(ReplicaDocumentsTest, CartLineDeleteByPairOrById) {
    // The second value is the number of lines left. "_l1" has an empty cart half and must not be
    // taken for the id l1; c1_p2 names a product that is not in the cart.
    const std::vector<std::pair<const char*, qint64>> cases{
        {"c1_p1", 0}, {"l1", 0}, {"_l1", 1}, {"c1_p2", 1}};
    for (const auto& [entityId, left] : cases) {
        m_db.execute("DELETE FROM cart_items");
        m_db.execute("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES ('l1', "
                     "'c1', 'p1', 1)");
        remove("cartItem", QString::fromUtf8(entityId));
        EXPECT_EQ(m_db.count("cart_items"), left) << entityId;
    }
}

TEST_F(ReplicaDocumentsTest, CartLineClearsAnUnsentDiscountButKeepsUnsentNotes) {
    Json first = cartLine(1);
    first.update(Json{{"discountType", "percent"}, {"discountValue", 10.0}, {"notes", "sin sal"}});
    update("cartItem", "c1_p1", first);
    update("cartItem", "c1_p1", cartLine(2));
    // The coalesce is needed because joining NULL with || would turn the whole string into NULL.
    EXPECT_EQ(text("SELECT coalesce(discount_type, '<null>') || '/' || discount_value || '/' || notes FROM "
                   "cart_items"),
              "<null>/0.0/sin sal");
}

TEST_F(ReplicaDocumentsTest, CartInstanceCreatesItsPreSaleOnce) {
    const Json instance{{"id", "c2"}, {"userId", "u1"}, {"name", "Mesa 2"}, {"createPreSale", true}};
    update("cartInstance", "c2", instance);
    update("cartInstance", "c2", instance);
    // A second pre-sale from the repeated change would read "active,active".
    EXPECT_EQ(text("SELECT group_concat(status) FROM pre_sales WHERE cart_instance_id = 'c2'"), "active");
    m_db.addPreSale("extra", "c2");
    // The same payload passed twice with one pre-sale on the cart; with two it is refused.
    EXPECT_FALSE(updateFailure("cartInstance", "c2", instance).isEmpty());
}

TEST_F(ReplicaDocumentsTest, CartInstanceDeleteTakesItsPreSalesAndComandas) {
    m_db.addPreSale("ps1", "c1");
    // Cancelled on purpose: the delete must reach pre-sales that are no longer active, and the
    // comandas hanging from them.
    m_db.execute("UPDATE pre_sales SET status = 'cancelled'");
    m_db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                 "VALUES ('k1', 'a1', 'ps1', 'w1', 'pendiente')");
    update("cartItem", "c1_p1", cartLine(1));
    remove("cartInstance", "c1");
    EXPECT_EQ(m_db.count("cart_instances") + m_db.count("cart_items") + m_db.count("pre_sales") +
                  m_db.count("comandas"),
              0);
}

TEST_F(ReplicaDocumentsTest, PreSaleIsPaidWhateverItsStatusAndEmptiesItsCart) {
    m_db.addPreSale("ps1", "c1");
    m_db.execute("UPDATE pre_sales SET status = 'cancelled'");
    m_db.execute(
        "INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES ('s1', 1, 1, 0, 'w1')");
    update("cartItem", "c1_p1", cartLine(1));
    // The payload has no status; the saleId alone turns the cancelled pre-sale into a paid one and
    // clears the cart line added above.
    update("preSale", "ps1", Json{{"id", "ps1"}, {"cartInstanceId", "c1"}, {"saleId", "s1"}});
    EXPECT_EQ(text("SELECT status || '/' || sale_id FROM pre_sales"), "paid/s1");
    EXPECT_EQ(m_db.count("cart_items"), 0);

    // A second active pre-sale of a cart that has one is not taken, not even as a whole server row.
    m_db.addPreSale("ps2", "c1");
    // ps1 is paid by now and ps2 holds the cart's active place, so ps3 and ps4 are dropped without
    // an error and the count stays at two.
    update("preSale", "ps3", Json{{"id", "ps3"}, {"cartInstanceId", "c1"}});
    update("preSale", "ps4",
           Json{{"id", "ps4"},
                {"cartInstanceId", "c1"},
                {"status", "active"},
                {"createdAt", "2026-01-02T10:00:00.000"}});
    EXPECT_EQ(m_db.count("pre_sales"), 2);

    // A server row keeps the server's times.
    update("preSale", "ps2",
           Json{{"id", "ps2"},
                {"cartInstanceId", "c1"},
                {"saleId", "s1"},
                {"status", "paid"},
                {"createdAt", "2026-01-02T10:00:00.000"},
                {"updatedAt", "2026-01-02T10:05:00.000"}});
    // Times without an offset are read as local time and stored as epoch seconds. The expected
    // values are built from local time too, so the test holds in any time zone.
    EXPECT_EQ(text("SELECT status || '/' || created_at || '/' || updated_at FROM pre_sales WHERE id = 'ps2'"),
              QStringLiteral("paid/%1/%2")
                  .arg(QDateTime(QDate(2026, 1, 2), QTime(10, 0)).toSecsSinceEpoch())
                  .arg(QDateTime(QDate(2026, 1, 2), QTime(10, 5)).toSecsSinceEpoch()));
}

TEST_F(ReplicaDocumentsTest, ComandaDefaultsAndItemsTakeTheServersId) {
    m_db.addPreSale("ps1");
    const Json comanda{{"id", "k1"},
                       {"areaId", "a1"},
                       {"preSaleId", "ps1"},
                       {"workingTurnId", "w1"},
                       {"cancellationReason", "tarde"}};
    update("comanda", "k1", comanda);
    Json again = comanda;
    again.erase("cancellationReason");
    // The second change omits the reason, and the stored one stays. Status and priority were never
    // sent, so they show their defaults.
    update("comanda", "k1", again);
    EXPECT_EQ(text("SELECT status || '/' || cancellation_reason || '/' || priority FROM comandas"),
              "pendiente/tarde/0");

    m_db.execute("INSERT INTO comanda_items (id, comanda_id, product_id, quantity, notes) "
                 "VALUES ('local', 'k1', 'p1', 1, 'bien cocido')");
    // The local row is matched by comanda and product, not by id: it becomes srv1 with quantity 2
    // and keeps its notes, which the payload does not mention.
    update("comandaItem", "srv1",
           Json{{"id", "srv1"}, {"comandaId", "k1"}, {"productId", "p1"}, {"quantity", 2}});
    EXPECT_EQ(text("SELECT group_concat(id || '=' || quantity || '/' || notes) FROM comanda_items"),
              "srv1=2/bien cocido");
    // Without a quantity a comanda item counts as 1, whereas a sale item further down gets 0.
    update("comandaItem", "x", Json{{"comandaId", "k1"}, {"productId", "p2"}});
    EXPECT_EQ(text("SELECT quantity FROM comanda_items WHERE product_id = 'p2'"), "1");
}

TEST_F(ReplicaDocumentsTest, ProductChangesKeepOrClearPicturesAndApplyStockDeltas) {
    const Json base{{"id", "p1"}, {"name", "Pan"}, {"code", "P1"}, {"stock", 5}};
    Json pictured = base;
    pictured["images"] = Json::array({"aGVsbG8="});
    update("product", "p1", pictured);
    // A missing images key keeps the stored pictures; only an explicit null, as sent below, clears
    // them.
    update("product", "p1", base);
    EXPECT_EQ(text("SELECT images IS NOT NULL FROM products WHERE id = 'p1'"), "1");
    Json cleared = base;
    cleared["images"] = nullptr;
    update("product", "p1", cleared);
    EXPECT_EQ(text("SELECT images IS NULL FROM products WHERE id = 'p1'"), "1");
    Json badPicture = base;
    badPicture["images"] = Json::array({"not base64!"});
    EXPECT_FALSE(updateFailure("product", "p1", badPicture).isEmpty());

    // Product deltas are cut toward zero: -1.7 becomes -1, so 5 goes to 4. Rounding down would
    // give 3.
    update("product", "p1", Json{{"id", "p1"}, {"stockDelta", -1.7}});
    EXPECT_EQ(m_db.productStock("p1"), 4);
    // A delta needs no id in its payload; the entity id p2 is enough, and 5 + 2 gives 7.
    update("product", "p2", Json{{"stockDelta", 2}});
    EXPECT_EQ(m_db.productStock("p2"), 7);
    m_db.addProduct("p3", 0);
    EXPECT_EQ(updateFailure("product", "p3", Json{{"id", "p3"}, {"stockDelta", -1.7}}),
              "Stock insuficiente para producto p3 con delta -1");
    EXPECT_EQ(m_db.productStock("p3"), 0);
    // Ingredient deltas keep their fraction, hence -3.0 in the message. 2.0 - 3 would be below
    // zero, so the stock stays as it was.
    EXPECT_EQ(updateFailure("ingredient", "i1", Json{{"id", "i1"}, {"stockDelta", -3}}),
              "Stock insuficiente para ingrediente i1 con delta -3.0");
    EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), 2.0);
}

TEST_F(ReplicaDocumentsTest, DeletesUndoTheirStockAsTheirDocumentsDo) {
    // A waste delete gives back unchecked; a movement or purchase delete refuses to go below zero.
    m_db.execute("INSERT INTO mermas (id, entity_type, entity_id, reason, quantity, user_id) "
                 "VALUES ('m1', 'product', 'p1', 'other', 3, 'u1')");
    // The row was inserted by plain SQL and took nothing from stock, so giving back 3 raises the
    // seeded 5 to 8.
    remove("merma", "m1");
    EXPECT_EQ(m_db.productStock("p1"), 8);

    m_db.execute("INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, quantity, user_id) "
                 "VALUES ('sm1', 'product', 'p2', 'in_', 9, 'u1')");
    // Undoing an incoming 9 would leave 5 - 9 = -4, so the delete is refused and the movement
    // stays.
    EXPECT_EQ(failure(operation(OperationType::delete_, "stockMovement", "sm1")),
              currentL10n().sNoSePuedeRevertirElMovimientoStockResultante());
    EXPECT_EQ(m_db.count("stock_movements"), 1);

    m_db.execute("INSERT INTO purchases (id, total, user_id) VALUES ('b1', 10, 'u1')");
    m_db.execute(
        "INSERT INTO purchase_items (id, purchase_id, ingredient_id, quantity, unitary_price_buy, total) "
        "VALUES ('bi1', 'b1', 'i1', 5, 2, 10)");
    // Taking back the 5 bought would leave 2.0 - 5 = -3.0. The purchase and its item must both
    // survive, which makes the sum below 2.
    EXPECT_FALSE(failure(operation(OperationType::delete_, "purchase", "b1")).isEmpty());
    EXPECT_EQ(m_db.count("purchases") + m_db.count("purchase_items"), 2);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), 2.0);
}

TEST_F(ReplicaDocumentsTest, WasteUpdateMergesAndDropsThePreviousMovement) {
    update("merma", "m1",
           Json{{"id", "m1"},
                {"entityId", "p1"},
                {"reason", "damaged"},
                {"quantity", 2},
                {"userId", "u1"},
                {"workingTurnId", "w1"},
                {"description", "roto"},
                {"createdAt", "2024-05-01T10:00:00.000"}});
    EXPECT_EQ(m_db.count("stock_movements"), 0) << "the server reports the movement itself";
    // Adds a local movement for m1, so that the next change has one to remove. The dereference
    // relies on the update above having stored m1.
    m_db.run([&](Connection& connection) {
        m_db.app().mermasDao().insertMovement(connection,
                                              *m_db.app().mermasDao().getMermaById(connection, "m1"));
    });
    // Entity, reason and turn are kept when not sent, but a missing description is cleared.
    update("merma", "m1", Json{{"id", "m1"}, {"quantity", 1}});
    EXPECT_EQ(text("SELECT entity_id || '/' || reason || '/' || quantity || '/' || working_turn_id || '/' || "
                   "coalesce(description, '<null>') FROM mermas"),
              "p1/damaged/1.0/w1/<null>");
    EXPECT_EQ(m_db.count("stock_movements"), 0);
    // Still the seeded 5: neither the waste of 2 nor its correction to 1 shows in the stock.
    EXPECT_EQ(m_db.productStock("p1"), 5);
}

TEST_F(ReplicaDocumentsTest, TurnChangesWriteOnlyTheirKeys) {
    update("workingTurn", "w1",
           Json{{"id", "w1"},
                {"endTime", "2024-05-01T20:00:00.000"},
                {"declaredCash", 150.5},
                {"notes", "cierre"}});
    // Opener, start time and initial cash were not sent and still hold the values of the seeded
    // turn.
    EXPECT_EQ(
        text(
            "SELECT opened_by_user_id || '/' || start_time || '/' || initial_cash || '/' || declared_cash || "
            "'/' || notes || '/' || (end_time IS NOT NULL) FROM working_turns"),
        "u1/1700000000/0.0/150.5/cierre/1");
    update("workingTurn", "w1", Json{{"id", "w1"}, {"accumulatedSales", 80}});
    EXPECT_EQ(text("SELECT accumulated_sales || '/' || declared_cash FROM working_turns"), "80.0/150.5");
    // An unknown turn cannot be created from notes alone; the next change adds user, start time
    // and initial cash and is accepted.
    EXPECT_FALSE(updateFailure("workingTurn", "w2", Json{{"id", "w2"}, {"notes", "nuevo"}}).isEmpty());
    update(
        "workingTurn", "w2",
        Json{{"id", "w2"}, {"userId", "u1"}, {"startTime", "2024-05-02T08:00:00.000"}, {"initialCash", 20}});
    EXPECT_EQ(m_db.count("working_turns"), 2);
}

TEST_F(ReplicaDocumentsTest, UsersKeepTheirPasswordUnlessSentOne) {
    // A new user without password or role gets an empty password and the cashier role. Of the
    // modules only "pos" is stored; "stock" and the number 3 are dropped without failing the
    // change.
    update("user", "u2", Json{{"id", "u2"}, {"name", "Ana"}, {"modules", Json::array({"pos", "stock", 3})}});
    EXPECT_EQ(text("SELECT '[' || password || ']/' || role FROM users WHERE id = 'u2'"), "[]/cashier");
    EXPECT_EQ(text("SELECT group_concat(module) FROM permissions WHERE user_id = 'u2'"), "pos");
    update("user", "u2", Json{{"id", "u2"}, {"name", "Ana"}, {"password", "hash1"}, {"role", "admin"}});
    // Password and role differ when missing: hash1 is kept, but admin falls back to cashier.
    update("user", "u2", Json{{"id", "u2"}, {"name", "Ana B"}});
    EXPECT_EQ(text("SELECT name || '/' || password || '/' || role FROM users WHERE id = 'u2'"),
              "Ana B/hash1/cashier");
    EXPECT_FALSE(
        updateFailure("user", "u2", Json{{"id", "u2"}, {"name", "Ana"}, {"role", "chef"}}).isEmpty());
}

TEST_F(ReplicaDocumentsTest, SaleWithoutItsTurnFailsAndSaleLinesTakeTheirDefaults) {
    // s1 does not exist yet and the payload names no working turn, so nothing is inserted.
    EXPECT_FALSE(updateFailure("sale", "s1", Json{{"id", "s1"}, {"returnedTotal", 5.0}}).isEmpty());
    EXPECT_EQ(m_db.count("sales"), 0);
    update("sale", "s1",
           Json{{"id", "s1"},
                {"workingTurnId", "w1"},
                {"total", 12.5},
                {"taxBreakdown", Json{{"items", Json::array()}}}});
    update("saleItem", "si1", Json{{"id", "si1"}, {"saleId", "s1"}, {"productId", "p1"}});
    // The payment method defaults to an empty string, not NULL, which would have made the whole
    // joined text NULL.
    EXPECT_EQ(text("SELECT exchange_rate || '/' || payment_method || '/' || total FROM sales"), "1.0//12.5");
    EXPECT_EQ(text("SELECT quantity FROM sale_items"), "0");
    // The tax breakdown must be a JSON object; text that merely contains one is refused, even for
    // a sale that already exists.
    EXPECT_FALSE(
        updateFailure("sale", "s1", Json{{"id", "s1"}, {"workingTurnId", "w1"}, {"taxBreakdown", "{}"}})
            .isEmpty());
}

} // namespace
} // namespace brixo
