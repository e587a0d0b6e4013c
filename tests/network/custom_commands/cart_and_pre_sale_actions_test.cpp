/*
 * Sends cart and pre-sale commands to a test database and checks the result, the stored rows and
 * the list of changed rows that the command reports. A test calls custom(), reads the tables back
 * with SQL and compares changes() and changed(); these describe the latest command only, so they
 * have to be read before the next one is sent. The pre-sale fixture extends the cart fixture, so
 * both start from the same carts and ticket. The table of cart actions restores the cart lines
 * after each case, while in the table of ticket moves a case starts from the status the previous
 * one left.
 */
#include "custom_command_test.h"

#include <QRegularExpression>

namespace brixo::test {
namespace {

// Cart c1 of user u1 holds p1 x3 and p2 x1; its active ticket is ps1. Cart c2 has no ticket.
class CartActionsTest : public CustomCommandTest {
protected:
    CartActionsTest() {
        m_db.addUser("u1");
        for (const char* product : {"p1", "p2", "p3"})
            m_db.addProduct(product, 10);
        m_db.addCartInstance("c1", "u1");
        m_db.addCartInstance("c2", "u1");
        m_db.addPreSale("ps1", "c1");
        // The lines are added through the DAO and not through a command, so the setup leaves
        // sync_logs empty. RefusalsChangeNothing relies on that when it expects a count of 0.
        m_db.run([this](Connection& connection) {
            m_db.app().cartDao().addItemToCart(connection, "c1", "p1", 3);
            m_db.app().cartDao().addItemToCart(connection, "c1", "p2", 1);
        });
    }

    // Gives an empty string when c1 has no line of the product; expand() uses this to recognise a
    // line that the command deleted.
    QString lineId(const QString& productId) {
        return text("SELECT id FROM cart_items WHERE cart_instance_id = 'c1' AND product_id = ?",
                    {productId});
    }

    // "{p1}" stands for the id of c1's line of p1, as it was before the command or as it is after it.
    QStringList expand(const QStringList& expected, const QHash<QString, QString>& before) {
        QStringList lines;
        static const QRegularExpression placeholder(QStringLiteral("\\{(p\\d)\\}"));
        for (QString line : expected) {
            const QRegularExpressionMatch match = placeholder.match(line);
            if (match.hasMatch()) {
                const QString product = match.captured(1);
                const QString now = lineId(product);
                // A line that still exists, or was just added, is found by its present id. After a
                // delete the id can only come from the snapshot: removing p2 leaves lineId("p2")
                // empty, so "delete cartItem {p2}" takes before["p2"]. Only the first placeholder
                // of an entry is resolved, so an entry can name one line at most.
                line.replace(match.captured(0), now.isEmpty() ? before.value(product) : now);
            }
            lines.append(line);
        }
        return lines;
    }

    // Renders the cart as one string such as "p1:3 p2:1". The inner query sorts by product so that
    // the text doesn't depend on insertion order. With no rows group_concat yields NULL, which the
    // clearCart case expects to read as "".
    QString cartLines() {
        return text("SELECT group_concat(entry, ' ') FROM (SELECT product_id || ':' || quantity AS entry "
                    "FROM cart_items WHERE cart_instance_id = 'c1' ORDER BY product_id)");
    }
};

TEST_F(CartActionsTest, EachActionWritesItsLineAndReportsTheCartAndTheLinesItTouched) {
    struct Case {
        const char* action;
        Json data;
        const char* lines; // c1's lines afterwards
        // Compared in order: the cart comes first, and a deleted line comes before the updated
        // ones.
        QStringList changes;
    };
    // Quantities are cut to whole numbers: adding 2.9 to 3 gives 5. Setting a quantity of 0 keeps
    // the line as p1:0, whereas removeItem deletes a line that runs out, as p2 does with its
    // single unit. removeItem takes off one unit and ignores a quantity in the data, so 3 becomes
    // 2 even with quantity 3 sent. addItem and removeItem also report the lines they left alone,
    // while the update actions report just the line they address. Updating p3, which isn't in the
    // cart, succeeds, adds no line and reports the cart alone.
    const Case cases[] = {
        {"addItem",
         {{"productId", "p1"}, {"quantity", 2.9}},
         "p1:5 p2:1",
         {"update cartInstance c1", "update cartItem {p1}", "update cartItem {p2}"}},
        {"addItem",
         {{"productId", "p3"}, {"quantity", 1}},
         "p1:3 p2:1 p3:1",
         {"update cartInstance c1", "update cartItem {p1}", "update cartItem {p2}", "update cartItem {p3}"}},
        {"updateItemQuantity",
         {{"productId", "p1"}, {"quantity", 0}},
         "p1:0 p2:1",
         {"update cartInstance c1", "update cartItem {p1}"}},
        {"updateItemQuantity",
         {{"productId", "p3"}, {"quantity", 4}},
         "p1:3 p2:1",
         {"update cartInstance c1"}},
        {"removeItem",
         {{"productId", "p1"}, {"quantity", 3}},
         "p1:2 p2:1",
         {"update cartInstance c1", "update cartItem {p1}", "update cartItem {p2}"}},
        {"removeItem",
         {{"productId", "p2"}},
         "p1:3",
         {"update cartInstance c1", "delete cartItem {p2}", "update cartItem {p1}"}},
        {"clearCart",
         Json::object(),
         "",
         {"update cartInstance c1", "delete cartItem {p1}", "delete cartItem {p2}"}},
        {"updateInstanceDiscount",
         {{"discountType", "percentage"}, {"discountValue", 10}},
         "p1:3 p2:1",
         {"update cartInstance c1"}},
        {"updateItemDiscount",
         {{"productId", "p1"}, {"discountType", "fixed"}, {"discountValue", 2.5}},
         "p1:3 p2:1",
         {"update cartInstance c1", "update cartItem {p1}"}},
        {"updateItemNotes",
         {{"productId", "p2"}, {"notes", "sin sal"}},
         "p1:3 p2:1",
         {"update cartInstance c1", "update cartItem {p2}"}},
        {"updateItemNotes", {{"productId", "p3"}, {"notes", "x"}}, "p1:3 p2:1", {"update cartInstance c1"}},
        {"updateItemSendStrategy",
         {{"productId", "p1"}, {"sendStrategy", "afterProductReady"}, {"dependsOnProductId", "p2"}},
         "p1:3 p2:1",
         {"update cartInstance c1", "update cartItem {p1}"}},
    };
    for (const Case& c : cases) {
        // Must be taken before the command runs, and again in each round, because the reset below
        // deletes the lines and inserts them anew.
        const QHash<QString, QString> before{{"p1", lineId("p1")}, {"p2", lineId("p2")}};
        const CommandResult result = custom(c.action, "cart", QStringLiteral("c1"), c.data);
        ASSERT_TRUE(result.success()) << c.action << ": " << errorOf(result);
        EXPECT_EQ(result.resultEntityId(), "c1");
        EXPECT_EQ(cartLines(), c.lines) << c.action << " " << c.data.dump();
        EXPECT_EQ(changes(), expand(c.changes, before)) << c.action << " " << c.data.dump();
        // Back to the starting cart for the next case.
        m_db.execute("DELETE FROM cart_items");
        // Only the lines are restored. The discount that updateInstanceDiscount writes to c1
        // itself stays for the cases after it, so a new case that looks at the cart's discount
        // can't assume a fresh one.
        m_db.run([this](Connection& connection) {
            m_db.app().cartDao().addItemToCart(connection, "c1", "p1", 3);
            m_db.app().cartDao().addItemToCart(connection, "c1", "p2", 1);
        });
    }
}

TEST_F(CartActionsTest, UpdatesWriteTheirDefaultsAndTheChangedRowsCarryTheStoredValues) {
    ASSERT_TRUE(
        custom("updateItemSendStrategy", "cart", QStringLiteral("c1"),
               {{"productId", "p1"}, {"sendStrategy", "afterProductReady"}, {"dependsOnProductId", "p2"}})
            .success());
    EXPECT_EQ(changed("cartItem", lineId("p1")).at("sendStrategy"), "afterProductReady");
    // Leaves out dependsOnProductId on purpose: the previous command stored p2 there, so the null
    // below proves that an omitted value overwrites the old one.
    ASSERT_TRUE(custom("updateItemSendStrategy", "cart", QStringLiteral("c1"),
                       {{"productId", "p1"}, {"sendStrategy", "immediate"}})
                    .success());
    EXPECT_TRUE(changed("cartItem", lineId("p1")).at("dependsOnProductId").is_null());
    ASSERT_TRUE(custom("updateInstanceDiscount", "cart", QStringLiteral("c1"),
                       {{"discountType", "fixed"}, {"discountValue", 3}})
                    .success());
    // Empty data clears the discount of 3 stored just before: the type becomes null and the value
    // 0.
    ASSERT_TRUE(custom("updateInstanceDiscount", "cart", QStringLiteral("c1"), Json::object()).success());
    EXPECT_TRUE(changed("cartInstance", "c1").at("discountType").is_null());
    EXPECT_EQ(changed("cartInstance", "c1").at("discountValue"), 0.0);
}

TEST_F(CartActionsTest, CreateCartInstanceReportsTheNewCart) {
    // There is no cart to address yet, so the entity id is left out and the new id is taken from
    // the result.
    const CommandResult result =
        custom("createCartInstance", "cart", std::nullopt, {{"userId", "u1"}, {"name", "Mesa 2"}});
    ASSERT_TRUE(result.success()) << errorOf(result);
    const QString id = *result.resultEntityId();
    EXPECT_EQ(changes(), QStringList({"update cartInstance " + id}));
    EXPECT_EQ(changed("cartInstance", id).at("name"), "Mesa 2");
    // The two carts of the fixture plus the new one.
    EXPECT_EQ(m_db.count("cart_instances"), 3);
}

TEST_F(CartActionsTest, RefusalsChangeNothing) {
    struct Case {
        const char* action;
        std::optional<QString> cart;
        Json data;
        const char* error; // empty: any input failure
    };
    // The first three cases address an unknown cart and must name it in the message. The others
    // have bad input: no cart id, no quantity, a send strategy outside the accepted values, and no
    // userId. For those the wording is left open.
    const Case cases[] = {
        {"addItem",
         QStringLiteral("c9"),
         {{"productId", "p1"}, {"quantity", 1}},
         "Exception: Carrito no encontrado: c9"},
        {"clearCart", QStringLiteral("c9"), Json::object(), "Exception: Carrito no encontrado: c9"},
        {"updateItemNotes",
         QStringLiteral("c9"),
         {{"productId", "p1"}},
         "Exception: Carrito no encontrado: c9"},
        {"addItem", std::nullopt, {{"productId", "p1"}, {"quantity", 1}}, ""},
        {"addItem", QStringLiteral("c1"), {{"productId", "p1"}}, ""},
        {"updateItemSendStrategy",
         QStringLiteral("c1"),
         {{"productId", "p1"}, {"sendStrategy", "later"}},
         ""},
        {"createCartInstance", std::nullopt, {{"name", "x"}}, ""},
    };
    for (const Case& c : cases) {
        const CommandResult result = custom(c.action, "cart", c.cart, c.data);
        EXPECT_FALSE(result.success()) << c.action;
        // Looks at the first character, so an empty expected text skips the comparison and the
        // case only has to fail.
        if (*c.error) {
            EXPECT_EQ(errorOf(result), c.error);
        }
        EXPECT_EQ(cartLines(), "p1:3 p2:1");
        EXPECT_EQ(m_db.count("cart_instances"), 2);
        // Counts over the whole test, so it holds only while no case in this table succeeds.
        EXPECT_EQ(m_db.count("sync_logs"), 0);
    }
}

// Adds what paying a ticket needs: a sale s1 made in turn t1. The base constructor has already run
// by then, so user u1 exists when the turn is added for it.
class PreSaleActionsTest : public CartActionsTest {
protected:
    PreSaleActionsTest() {
        m_db.addWorkingTurn("t1", "u1");
        m_db.execute("INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id) "
                     "VALUES ('s1', 10, 'Efectivo', 10, 0, 't1')");
    }

    QString status(const QString& id) { return text("SELECT status FROM pre_sales WHERE id = ?", {id}); }
};

TEST_F(PreSaleActionsTest, EachActionMovesTheTicketAndReportsIt) {
    struct Case {
        const char* action;
        Json data;
        const char* status; // of ps1 afterwards
    };
    // The order of the cases matters, since ps1 isn't reset between them: active, paid, active,
    // cancelled, active. The reset in the middle is needed because a paid ticket refuses to be
    // cancelled, as RefusalsNameTheTicket shows.
    const Case cases[] = {
        {"markAsPaid", {{"saleId", "s1"}}, "paid"},
        {"resetToActive", Json::object(), "active"},
        {"markAsCancelled", Json::object(), "cancelled"},
        {"resetToActive", Json::object(), "active"},
    };
    for (const Case& c : cases) {
        const CommandResult result = custom(c.action, "preSale", QStringLiteral("ps1"), c.data);
        ASSERT_TRUE(result.success()) << c.action << ": " << errorOf(result);
        EXPECT_EQ(result.resultEntityId(), "ps1");
        EXPECT_EQ(status("ps1"), c.status) << c.action;
        EXPECT_EQ(changes(), QStringList({"update preSale ps1"})) << c.action;
        EXPECT_EQ(changed("preSale", "ps1").at("status"), c.status);
    }
    // Reads the row reported by the last resetToActive. markAsPaid had been given s1, so a
    // reopened ticket must no longer point to a sale.
    EXPECT_TRUE(changed("preSale", "ps1").at("saleId").is_null());
}

TEST_F(PreSaleActionsTest, CreatePreSaleGivesTheCartsActiveTicketOrANewOne) {
    const CommandResult existing =
        custom("createPreSale", "preSale", std::nullopt, {{"cartInstanceId", "c1"}});
    ASSERT_TRUE(existing.success()) << errorOf(existing);
    EXPECT_EQ(existing.resultEntityId(), "ps1");
    // Reusing the ticket still reports it and its cart as updated, although no row was added to
    // pre_sales.
    EXPECT_EQ(changes(), QStringList({"update preSale ps1", "update cartInstance c1"}));
    EXPECT_EQ(m_db.count("pre_sales"), 1);

    // c2 has no ticket, so the same command has to create one, with an id of its own and the
    // status active.
    const CommandResult created =
        custom("createPreSale", "preSale", std::nullopt, {{"cartInstanceId", "c2"}});
    ASSERT_TRUE(created.success()) << errorOf(created);
    EXPECT_NE(created.resultEntityId(), "ps1");
    EXPECT_EQ(changes(),
              QStringList({"update preSale " + *created.resultEntityId(), "update cartInstance c2"}));
    EXPECT_EQ(status(*created.resultEntityId()), "active");
}

TEST_F(PreSaleActionsTest, RefusalsNameTheTicket) {
    // Brings ps1 to paid first, the state that the first two refusals quote in their messages.
    ASSERT_TRUE(custom("markAsPaid", "preSale", QStringLiteral("ps1"), {{"saleId", "s1"}}).success());
    struct Case {
        const char* action;
        const char* id;
        Json data;
        const char* error;
    };
    // resetToActive appears only with the unknown ticket ps9, because it is allowed on a paid one.
    const Case cases[] = {
        {"markAsPaid",
         "ps1",
         {{"saleId", "s1"}},
         "Exception: No se puede marcar como pagada una pre-venta en estado paid"},
        {"markAsCancelled", "ps1", Json::object(),
         "Exception: No se puede cancelar una pre-venta en estado paid"},
        {"markAsPaid", "ps9", {{"saleId", "s1"}}, "Exception: Pre-venta no encontrada: ps9"},
        {"markAsCancelled", "ps9", Json::object(), "Exception: Pre-venta no encontrada: ps9"},
        {"resetToActive", "ps9", Json::object(), "Exception: Pre-venta no encontrada: ps9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(custom(c.action, "preSale", QString(c.id), c.data)), c.error) << c.action;
        // Also shows that a refused command doesn't leave the changes of the earlier successful
        // markAsPaid visible.
        EXPECT_TRUE(changes().isEmpty());
    }
    EXPECT_EQ(status("ps1"), "paid");
    EXPECT_EQ(m_db.count("pre_sales"), 1);
}

} // namespace
} // namespace brixo::test
