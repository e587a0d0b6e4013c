/*
 * Checks what a signed-in user may do by role, by granted module and by who owns a cart or
 * pre-sale, and which user the stored rows name. A test passes a user and a Command to outcome(),
 * which sends it over that user's connection and turns the result into a text, empty on success;
 * the test then reads the tables to see what was written. The cases of one test share the
 * fixture's rows and connections and run in table order, so an accepted command changes what later
 * cases meet.
 */
#include "sync_server_fixture.h"

namespace brixo::test {
namespace {

// One user of each role with the role's usual modules; product p1, the open turn t1 of the cashier, the
// waiter's cart c1 with its pre-sale ps1, and two comandas of it: k1 pendiente, k2 enPreparacion; the
// cashier's cart c2 with its active pre-sale ps2 and the pre-sale ps3 it paid with sale s1.
class CommandRightsTest : public SyncServerTest {
protected:
    CommandRightsTest() {
        // The id serves as the user's name too and all share one password, which lets as() sign
        // anybody in by id alone.
        for (const auto& [id, role] :
             {std::pair("waiter", UserRole::waiter), std::pair("cashier", UserRole::cashier),
              std::pair("cook", UserRole::areaWorker), std::pair("manager", UserRole::manager),
              std::pair("admin", UserRole::admin)}) {
            // Kept in a variable so that begin() and end() belong to the same list; two calls of
            // defaultModules could hand out iterators of two different lists.
            const QList<BrixoModules> modules = defaultModules(role);
            addUser(id, id, "1234", role, {modules.begin(), modules.end()});
        }
        // Each row goes in before the rows that name it: t1 before the sale s1, c2 and s1 before
        // the paid pre-sale ps3, ar1 and ps1 before the comandas.
        m_db.addProduct("p1", 50);
        m_db.addWorkingTurn("t1", "cashier");
        m_db.addCartInstance("c1", "waiter");
        m_db.addPreSale("ps1", "c1");
        m_db.addCartInstance("c2", "cashier");
        m_db.addPreSale("ps2", "c2");
        m_db.execute(
            "INSERT INTO sales (id, total, amount_paid, change, working_turn_id, payment_method) VALUES "
            "('s1', 10, 10, 0, 't1', 'Efectivo')");
        m_db.execute("INSERT INTO pre_sales (id, cart_instance_id, sale_id, status) VALUES ('ps3', 'c2', "
                     "'s1', 'paid')");
        m_db.addArea("ar1");
        m_db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) VALUES "
                     "('k1', 'ar1', 'ps1', 't1', 'pendiente'), ('k2', 'ar1', 'ps1', 't1', 'enPreparacion')");
    }

    // Signs the user in on first use and keeps that connection for the rest of the test. Later
    // commands therefore run on a sign-in made before any change of password or modules, and no
    // second sign-in is needed.
    TestClient& as(const QString& user) {
        // A reference to the map's entry, which operator[] creates empty for a new user, so the
        // assignment below stores the client for the next call.
        std::unique_ptr<TestClient>& client = m_clients[user];
        if (!client)
            client = signedIn(user, "1234");
        return *client;
    }

    // The error text of the user's command, "" when it succeeded.
    std::string outcome(const QString& user, const Command& command) {
        const CommandResult result = as(user).run(command);
        return result.success() ? "" : result.errorMessage().value_or(QString()).toStdString();
    }

    static Command addItem(const char* cart = "c1") {
        return Command::custom("addItem", "cart", QString::fromLatin1(cart),
                               Json{{"productId", "p1"}, {"quantity", 1}});
    }
    // The amounts agree with each other (1 at 10.0 makes a total of 10.0, paid with 10.0, change
    // 0.0), so a refusal is not about the sums. By default it names the cashier as the server of
    // the waiter's cart c1, whoever sends it.
    static Command checkout(const char* servedBy = "cashier", const char* cart = "c1",
                            const char* preSale = "ps1") {
        return Command::custom(
            "checkout", "sale", std::nullopt,
            Json{{"items", {{{"productId", "p1"}, {"quantity", 1}, {"price", 10.0}, {"total", 10.0}}}},
                 {"total", 10.0},
                 {"paymentMethod", "Efectivo"},
                 {"amountPaid", 10.0},
                 {"change", 0.0},
                 {"workingTurnId", "t1"},
                 {"servedByUserId", servedBy},
                 {"preSaleId", preSale},
                 {"cartInstanceId", cart}});
    }
    // The force key is left out altogether unless asked for, so the plain form shows what happens
    // without it.
    static Command cancel(const char* comanda, bool force = false) {
        Json data{{"reason", "cliente se fue"}};
        if (force)
            data["force"] = true;
        return Command::custom("cancelComanda", "comanda", QString::fromLatin1(comanda), data);
    }
    // The claimed user travels in the data, apart from the user whose connection sends the
    // command, so a test can make the two differ.
    static Command auditEntry(const char* claimedUser) {
        return Command::custom(
            "createLog", "auditLog", std::nullopt,
            Json{{"action", "printTicket"}, {"entityType", "sale"}, {"userId", claimedUser}});
    }

    // Owns the connections by user id. As a member of the derived class it is destroyed before the
    // members of the base fixture.
    std::map<QString, std::unique_ptr<TestClient>> m_clients;
};

TEST_F(CommandRightsTest, AWaiterSellsButChangesNothingElseAndARefusalWritesNothing) {
    struct Case {
        const char* name;
        Command command;
        const char* error;
    };
    // The accepted commands come first and build on each other: the line goes into c1 before the
    // checkout of c1 and ps1. Everything after the checkout must be refused.
    const Case cases[] = {
        {"cart line", addItem(), ""},
        {"product from the point of sale",
         Command::create("product", Json{{"id", "p9"}, {"name", "Nuevo"}, {"code", "p9"}, {"stock", 1}}), ""},
        {"checkout", checkout(), ""},
        {"setting",
         Command::custom("setSetting", "appSetting", std::nullopt,
                         Json{{"key", "businessName"}, {"value", "Hack"}}),
         "Unauthorized"},
        {"own modules",
         Command::custom("replaceModules", "user", QStringLiteral("waiter"),
                         Json{{"modules", {"pos", "settings"}}}),
         "Unauthorized"},
        {"product update", Command::update("product", "p1", Json{{"name", "Gratis"}}), "Unauthorized"},
        {"audit clean-up",
         Command::custom("deleteOldLogs", "auditLog", std::nullopt, Json{{"daysToKeep", 0}}), "Unauthorized"},
        {"login command",
         Command::custom("login", "user", std::nullopt, Json{{"name", "admin"}, {"password", "1234"}}),
         "Unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 logRows = m_db.count("sync_logs");
        EXPECT_EQ(outcome("waiter", c.command), c.error);
        // An empty expected text means the command is accepted. Then the journal must grow, by
        // however many rows the command needs; a refusal must leave it at the same count.
        if (*c.error)
            EXPECT_EQ(m_db.count("sync_logs"), logRows);
        else
            EXPECT_GT(m_db.count("sync_logs"), logRows);
    }
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM app_settings WHERE value = 'Hack'"), SqlValue(qint64(0)));
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM permissions WHERE user_id = 'waiter'"), SqlValue(qint64(2)));
    // The refused update would have made this 'Gratis'; the fixture's product carries its id as
    // its name.
    EXPECT_EQ(m_db.scalar("SELECT name FROM products WHERE id = 'p1'"), SqlValue(QStringLiteral("p1")));
}

TEST_F(CommandRightsTest, EachRoleReachesWhatItsRulesGrant) {
    struct Case {
        const char* user;
        Command command;
        const char* error;
    };
    // The order matters for k2: the waiter and the cook are refused while it is still
    // enPreparacion, and only then does the admin cancel it with force. The waiter may cancel k1,
    // which is pendiente, but not k2, even with force. The cashier's own password changes in the
    // first case, and the next one runs on the connection as() already holds.
    const Case cases[] = {
        {"cashier",
         Command::custom("changePassword", "user", QStringLiteral("cashier"), Json{{"password", "4321"}}),
         ""},
        {"cashier",
         Command::custom("changePassword", "user", QStringLiteral("waiter"), Json{{"password", "4321"}}),
         "Unauthorized"},
        {"cook", checkout(), "Unauthorized"},
        {"waiter", cancel("k2"), "Unauthorized"},
        {"waiter", cancel("k2", true), "Unauthorized"},
        {"waiter", cancel("k1"), ""},
        {"cook", cancel("k2", true), "Unauthorized"},
        {"admin", cancel("k2", true), ""},
        {"manager",
         Command::create("user",
                         Json{{"id", "boss"}, {"name", "boss"}, {"password", "1"}, {"role", "admin"}}),
         "Unauthorized"},
        {"manager",
         Command::create("user",
                         Json{{"id", "new"}, {"name", "new"}, {"password", "1"}, {"role", "cashier"}}),
         ""},
        // Named as the cashier, written onto the admin.
        {"manager", Command::update("user", "cashier", Json{{"id", "admin"}, {"role", "cashier"}}),
         "Unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.command.toString().toStdString());
        EXPECT_EQ(outcome(c.user, c.command), c.error);
    }
    EXPECT_EQ(m_db.scalar("SELECT status FROM comandas WHERE id = 'k1'"),
              SqlValue(QStringLiteral("cancelado")));
    // Only the fixture's admin may remain: the new user boss let through would make it 2, and the
    // admin overwritten with the role cashier would make it 0.
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM users WHERE role = 'admin'"), SqlValue(qint64(1)));
}

// Both commands go over the same connection, since as() keeps it, and the row is deleted directly
// in the database between them. The second is refused only if the modules are looked up again
// after the sign-in.
TEST_F(CommandRightsTest, AModuleTakenAwayAppliesToTheNextCommand) {
    EXPECT_EQ(outcome("cashier", addItem("c2")), "");
    m_db.execute("DELETE FROM permissions WHERE user_id = 'cashier' AND module = 'pos'");
    EXPECT_EQ(outcome("cashier", addItem("c2")), "Unauthorized");
}

// A user's cart commands act on the user's own carts and their pre-sales, an administrator's on any; a
// paid pre-sale stays as its sale left it, whoever asks.
TEST_F(CommandRightsTest, CartCommandsActOnTheUsersOwnCartsAndNeverOnAPaidPreSale) {
    // ps3 lies in c2, the cashier's own cart, so the cashier gets this error rather than
    // "Unauthorized", and the admin gets the same one.
    const std::string paid = "Exception: No se puede cambiar una pre-venta pagada: ps3";
    struct Case {
        const char* user;
        Command command;
        std::string error;
    };
    // Ownership is tested on both sides: the row a command acts on (c1, ps1) and the userId in its
    // data, so the cashier may neither open a cart for the waiter nor hand c2 over. The admin
    // clears c1 last, after the cashier's attempts on it.
    const Case cases[] = {
        {"cashier", Command::delete_("cartInstance", "c1"), "Unauthorized"},
        {"cashier", Command::custom("clearCart", "cart", QStringLiteral("c1")), "Unauthorized"},
        {"cashier", addItem("c1"), "Unauthorized"},
        {"cashier", checkout("cashier", "c1", "ps1"), "Unauthorized"},
        {"cashier",
         Command::custom("createCartInstance", "cart", std::nullopt,
                         Json{{"userId", "waiter"}, {"name", "Mesa"}}),
         "Unauthorized"},
        {"cashier",
         Command::create("cartInstance", Json{{"id", "c9"}, {"userId", "waiter"}, {"name", "Mesa"}}),
         "Unauthorized"},
        {"cashier",
         Command::update("cartInstance", "c2", Json{{"id", "c2"}, {"userId", "waiter"}, {"name", "Mesa"}}),
         "Unauthorized"},
        {"cashier", Command::delete_("preSale", "ps1"), "Unauthorized"},
        {"cashier", Command::delete_("preSale", "ps3"), paid},
        {"cashier", Command::custom("resetToActive", "preSale", QStringLiteral("ps3")), paid},
        {"admin", Command::delete_("preSale", "ps3"), paid},
        {"admin", Command::update("preSale", "ps3", Json{{"id", "ps3"}, {"status", "active"}}), paid},
        {"cashier", addItem("c2"), ""},
        {"cashier",
         Command::custom("createCartInstance", "cart", std::nullopt,
                         Json{{"userId", "cashier"}, {"name", "Barra"}}),
         ""},
        {"admin", Command::custom("clearCart", "cart", QStringLiteral("c1")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.command.toString().toStdString());
        const qint64 logRows = m_db.count("sync_logs");
        EXPECT_EQ(outcome(c.user, c.command), c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(m_db.count("sync_logs"), logRows);
        }
    }
    // The inner ORDER BY gives the joined ids a fixed order. Exactly "c1" means that c1 was not
    // deleted, c9 was not created and c2 did not change hands.
    EXPECT_EQ(m_db.scalar("SELECT group_concat(id, ' ') FROM (SELECT id FROM cart_instances WHERE user_id = "
                          "'waiter' ORDER BY id)"),
              SqlValue(QStringLiteral("c1")));
    // In SQL, joining with a NULL gives NULL, so a lost sale_id fails this check just as a changed
    // status does.
    EXPECT_EQ(m_db.scalar("SELECT status || ' ' || sale_id FROM pre_sales WHERE id = 'ps3'"),
              SqlValue(QStringLiteral("paid s1")));
    // ps1 outlives the cashier's refused delete and also the admin's clearing of its cart.
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM pre_sales WHERE id = 'ps1'"), SqlValue(qint64(1)));
}

TEST_F(CommandRightsTest, TheJournalNamesTheUserOfEachChange) {
    EXPECT_EQ(outcome("waiter", checkout("waiter")), "");
    // The count stands in for the last id of the checkout's rows, which needs ids that run from 1
    // without gaps: with 4 rows, ids 1 to 4 must be the waiter's and those from 5 on the
    // cashier's.
    const qint64 afterCheckout = m_db.count("sync_logs");
    EXPECT_EQ(outcome("cashier", addItem("c2")), "");
    // IS NOT also counts a row whose user_id is NULL; with <> the comparison would be NULL and the
    // row would slip through.
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM sync_logs WHERE user_id IS NOT 'waiter' AND id <= ?",
                          {afterCheckout}),
              SqlValue(qint64(0)));
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM sync_logs WHERE user_id IS NOT 'cashier' AND id > ?",
                          {afterCheckout}),
              SqlValue(qint64(0)));
    // Without a row from the second command, the check on the cashier's rows would hold for an
    // empty set.
    EXPECT_GT(m_db.count("sync_logs"), afterCheckout);
}

TEST_F(CommandRightsTest, RowsNamingAnotherUserAreStoredForTheConnectionsUser) {
    EXPECT_EQ(outcome("waiter", checkout("cashier")), "");
    // Leaving out the fixture's s1 leaves the sale just made, whose command named the cashier
    // while the waiter sent it.
    EXPECT_EQ(m_db.scalar("SELECT served_by_user_id FROM sales WHERE id != 's1'"),
              SqlValue(QStringLiteral("waiter")));

    EXPECT_EQ(outcome("waiter", auditEntry("admin")), "");
    EXPECT_EQ(outcome("cashier", auditEntry("admin")), "");
    EXPECT_EQ(outcome("waiter", auditEntry("cashier")), "");
    // The sale's own rows are the waiter's too.
    EXPECT_EQ(
        m_db.scalar("SELECT group_concat(DISTINCT user_id) FROM audit_logs WHERE action <> 'printTicket'"),
        SqlValue(QStringLiteral("waiter")));
    // Read in the order of insertion: the entries claimed admin, admin and cashier, and are stored
    // for the senders waiter, cashier and waiter.
    EXPECT_EQ(m_db.scalar("SELECT group_concat(user_id, ' ') FROM (SELECT user_id FROM audit_logs "
                          "WHERE action = 'printTicket' ORDER BY rowid)"),
              SqlValue(QStringLiteral("waiter cashier waiter")));
}

} // namespace
} // namespace brixo::test
