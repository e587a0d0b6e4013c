// What a signed-in client's command may carry, through a real server on 127.0.0.1: data that cannot be
// what the command needs is refused with a clear error before anything is written or journalled, and a
// command sent again, even after the server started anew, gets its first result without running twice.
#include "sync_server_fixture.h"

namespace brixo::test {
namespace {

// The user is an administrator and p1 starts with a stock of 10, so the commands are judged on
// what they carry.
class CommandInputTest : public SyncServerTest {
protected:
    CommandInputTest() {
        addUser("admin", "ana", "1234", UserRole::admin, {});
        m_db.addProduct("p1", 10);
        // An audit row from long ago gives the clean-up commands something to delete, so one that
        // ran would show in the audit_logs count.
        m_db.execute(
            "INSERT INTO audit_logs (id, user_id, user_name, action, entity_type, created_at) VALUES "
            "('a1', 'admin', 'ana', 'login', 'user', 1700000000)");
    }

    // The rows that a refused command must leave as they were.
    [[nodiscard]] std::vector<qint64> counts() {
        // The list of tables fixes the order of the result, so two calls compare place by place. A
        // count shows rows added or removed but not a row changed in place, which is why the first
        // test also reads p1's stock.
        std::vector<qint64> result;
        for (const char* table : {"sync_logs", "audit_logs", "customers", "app_settings", "working_turns",
                                  "products", "command_results"})
            result.push_back(m_db.count(table));
        return result;
    }

    // The factories used here take no id, so the command is built again with the wanted id and
    // every other part copied.
    static Command withId(const QString& id, const Command& command) {
        return Command(id, command.type(), command.entityType(), command.entityId(), command.data(),
                       command.customAction(), command.timestamp());
    }
};

TEST_F(CommandInputTest, NonsenseIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        Command command;
        const char* error;
    };
    // The errors tell two limits on numbers apart: a daysToKeep of -1e308 is out of range as such,
    // while -1 fails only the field's own bounds of 0 to 36500. The row's id can be missing as an
    // empty text, as null or, for a setting, as a key that is not a text; the null one is parsed
    // from JSON because delete_ takes an id.
    const Case cases[] = {
        {"audit clean-up keeping minus a lifetime",
         Command::custom("deleteOldLogs", "auditLog", std::nullopt, Json{{"daysToKeep", -1e308}}),
         "Exception: Invalid command: field daysToKeep is out of range"},
        {"audit clean-up keeping minus a day",
         Command::custom("deleteOldLogs", "auditLog", std::nullopt, Json{{"daysToKeep", -1}}),
         "Exception: Invalid command: field daysToKeep must lie between 0 and 36500"},
        {"a turn opened with minus a lifetime",
         Command::custom("openTurn", "workingTurn", std::nullopt, Json{{"initialCash", -1e308}}),
         "Exception: Invalid command: field initialCash is out of range"},
        {"a turn opened with a debt",
         Command::custom("openTurn", "workingTurn", std::nullopt, Json{{"initialCash", -20}}),
         "Exception: Invalid command: field initialCash must lie between 0 and 1000000000000000"},
        {"a delete of the empty id", Command::delete_("customer", ""),
         "Exception: Invalid command: the row's id is missing"},
        {"a delete without an id",
         Command::fromJson(
             Json::parse(R"({"id":"cmd_x","type":"delete","entityType":"customer","entityId":null,
                                           "data":null,"customAction":null,"timestamp":"2024-05-01T10:00:00"})")),
         "Exception: Invalid command: the row's id is missing"},
        {"a setting of a number",
         Command::update("appSetting", "businessName", Json{{"key", "businessName"}, {"value", 42}}),
         "Exception: Invalid command: field value must be a text"},
        {"a setting without a key", Command::create("appSetting", Json{{"key", 7}, {"value", "x"}}),
         "Exception: Invalid command: the row's id is missing"},
        {"an empty command id", withId("", Command::create("customer", Json{{"id", "c1"}, {"name", "Eva"}})),
         "Exception: Invalid command: the command id is missing"},
        {"a number beyond any amount",
         Command::custom("reserveStock", "product", QStringLiteral("p1"), Json{{"quantity", 1e300}}),
         "Exception: Invalid command: field quantity is out of range"},
        {"a negative reservation",
         Command::custom("reserveStock", "product", QStringLiteral("p1"), Json{{"quantity", -5}}),
         "Exception: Invalid command: field quantity must lie between 0 and 1000000000000000"},
    };
    // Signed in before the first count, so rows written by the sign-in cannot blur the comparison.
    // One connection serves all cases, so each refusal must leave it usable for the next command.
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<qint64> before = counts();
        const CommandResult result = client->run(c.command);
        EXPECT_FALSE(result.success());
        // A result without an error text compares as an empty string and fails here, instead of
        // reading an empty optional.
        EXPECT_EQ(result.errorMessage().value_or(QString()).toStdString(), c.error);
        EXPECT_EQ(counts(), before);
    }
    EXPECT_EQ(m_db.scalar("SELECT stock FROM products WHERE id = 'p1'"), SqlValue(qint64(10)));
}

// Each case sends the same Command object twice, hence the same command id, with a restarted
// server and a new connection in between.
TEST_F(CommandInputTest, ACommandSentAgainAfterTheServerStartedAnewGetsItsFirstResult) {
    struct Case {
        const char* name;
        Command command;
        const char* table;
    };
    // A second run would add another row to the case's table, and the movement of 5 would touch
    // the stock again.
    const Case cases[] = {
        {"stock movement",
         Command::custom("registerMovement", "stockMovement", std::nullopt,
                         Json{{"entityType", "product"},
                              {"entityId", "p1"},
                              {"movementType", "in_"},
                              {"quantity", 5},
                              {"reason", "compra"}}),
         "stock_movements"},
        {"audit entry",
         Command::custom("createLog", "auditLog", std::nullopt,
                         Json{{"action", "printTicket"}, {"entityType", "sale"}, {"details", "ticket 7"}}),
         "audit_logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestClient> first = signedIn("ana", "1234");
        const CommandResult applied = first->run(c.command);
        ASSERT_TRUE(applied.success()) << applied.toString().toStdString();
        // The state after the first run is the reference, so the test need not know how many rows
        // one command writes.
        const qint64 rows = m_db.count(c.table);
        const qint64 journal = m_db.count("sync_logs");
        const SqlValue stock = m_db.scalar("SELECT stock FROM products WHERE id = 'p1'");
        first.reset();
        restart();

        std::unique_ptr<TestClient> again = signedIn("ana", "1234");
        // Compares the whole result, not just its success, with the one received before the
        // restart.
        EXPECT_EQ(again->run(c.command), applied);
        EXPECT_EQ(m_db.count(c.table), rows);
        EXPECT_EQ(m_db.count("sync_logs"), journal);
        EXPECT_EQ(m_db.scalar("SELECT stock FROM products WHERE id = 'p1'"), stock);
    }
}

} // namespace
} // namespace brixo::test
