/*
 * Drives the mutation service with a small currency applier and watches three effects of a
 * command: the stored row, the journal entry and the callback after the commit. A success has all
 * three and returns the journal entry's number; a refused write returns an error text and leaves
 * none of them. Two switches in the fixture break the flow after the write or inside the callback,
 * which separates what can still be undone from what cannot. Other tests cover repeated commands,
 * the limited memory of results and the prefixes of error texts.
 */
#include "core/exceptions/dao_errors.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Holds just the three fields the applier reads; the other columns get fixed values in its SQL.
Json currencyData(const QString& id, const QString& code) {
    return Json{{"id", id.toStdString()}, {"code", code.toStdString()}, {"name", "Peso"}};
}

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

// A currency applier over plain SQL, with a switch that makes it fail after it has written.
class MutationServiceTest : public testing::Test {
protected:
    MutationServiceTest() {
        // The applier writes on the connection the service hands it, so its changes belong to the
        // same unit of work as the journal entry and are rolled back with it.
        m_service.operations().setApplier(
            EntityType::currency,
            [this](Connection& connection, const Operation& operation, const ActingUserContext&) {
                // A delete needs the entity id alone. The data is dereferenced only in the other
                // branch, which relies on the operation carrying it.
                if (operation.type() == OperationType::delete_) {
                    connection.execute("DELETE FROM currencies WHERE id = ?", {operation.entityId()});
                } else {
                    const Json& data = *operation.data();
                    connection.execute(
                        "INSERT OR REPLACE INTO currencies (id, code, name, exchange_rate, symbol, is_base) "
                        "VALUES (?, ?, ?, 1.0, '$', 0)",
                        {QString::fromStdString(data["id"].get<std::string>()),
                         QString::fromStdString(data["code"].get<std::string>()),
                         QString::fromStdString(data["name"].get<std::string>())});
                }
                // Thrown after the SQL has run, so an empty table afterwards proves a rollback and
                // not merely a write that never took place.
                if (m_failAfterWrite)
                    throw PlainError("refused");
            });
        m_service.setOnCommitted(
            [this](const std::vector<CommittedChange>& changes, const std::optional<QString>&) {
                // Stored before the possible throw below. Each call adds one entry, so the size
                // counts broadcasts and not single changes.
                m_committed.push_back(changes);
                if (m_callbackThrows)
                    throw std::runtime_error("broadcast down");
            });
    }

    // No test here signs a user in, so the commands run without one. The connection id matters
    // only to the test that looks for it in the journal.
    CommandResult execute(Command command, std::optional<QString> connectionId = std::nullopt) {
        return *QCoro::waitFor(
            optionalResult(m_service.execute(std::move(command), m_users, std::move(connectionId))));
    }

    std::vector<SyncLog> journal() {
        return m_db.run([](Connection& connection) { return SyncLogsDao().getEntriesSince(connection, 0); });
    }

    test::DaoTestDatabase m_db;
    // Takes the database from m_db and must therefore be declared after it.
    MutationService m_service{m_db.app()};
    SignedInUserHolder m_users;
    std::vector<std::vector<CommittedChange>> m_committed;
    // The lambdas read both switches at the time of the call, so a test can flip them between two
    // commands.
    bool m_failAfterWrite = false;
    bool m_callbackThrows = false;
};

// The entry keeps two kinds: commandType says what was asked for, opType how the change is
// recorded, here as an update of the full row. The type is sent as "Currency" and journaled as
// "currency".
TEST_F(MutationServiceTest, CreateLogsTheStoredRowAsAFullRowUpdate) {
    const Command command = Command::create("Currency", currencyData("c1", "MXN"));
    const CommandResult result = execute(command, QStringLiteral("conn-1"));
    ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();

    const std::vector<SyncLog> rows = journal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].commandType, "create");
    EXPECT_EQ(rows[0].opType, "update");
    EXPECT_EQ(rows[0].entityType, "currency");
    EXPECT_EQ(rows[0].entityId, "c1");
    EXPECT_EQ(rows[0].connectionId, "conn-1");
    const Json payload = Json::parse(rows[0].payload.toStdString());
    // Neither symbol nor exchangeRate was in the command; the applier's SQL supplied them. Finding
    // them here shows that the payload was read back from the stored row.
    EXPECT_EQ(payload["symbol"], "$");
    EXPECT_EQ(payload["exchangeRate"], 1.0);

    // The sequence number is the id of the journal entry, while the result data is what the
    // command sent and not the stored row.
    EXPECT_EQ(result.seq(), rows[0].id);
    EXPECT_EQ(result.resultData(), command.data());
    EXPECT_FALSE(result.resultEntityId());
    // The broadcast has run by the time execute returns.
    ASSERT_EQ(m_committed.size(), 1u);
    EXPECT_EQ(m_committed[0][0].seq, rows[0].id);
    EXPECT_TRUE(m_committed[0][0].operation.id().startsWith("srv_"));
}

TEST_F(MutationServiceTest, TheSameCommandTwiceIsAnsweredFromMemory) {
    const Command command = Command::create("currency", currencyData("c1", "MXN"));
    const CommandResult first = execute(command);
    const CommandResult second = execute(command);
    EXPECT_EQ(first, second);
    // A second run would have stamped its own time, so equal timestamps point to a kept result.
    EXPECT_EQ(first.timestamp(), second.timestamp());
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(m_committed.size(), 1u);
}

// The applier writes and then throws, and no row, journal entry or broadcast may remain.
TEST_F(MutationServiceTest, AFailureRollsBackAndIsNotRemembered) {
    const Command command = Command::create("currency", currencyData("c1", "MXN"));
    m_failAfterWrite = true;
    const CommandResult failed = execute(command);
    EXPECT_FALSE(failed.success());
    EXPECT_EQ(failed.errorMessage(), "Exception: refused");
    EXPECT_EQ(m_db.count("currencies"), 0);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(m_committed.empty());

    m_failAfterWrite = false;
    // This is the same command with the same id. Had the failure been remembered, the old error
    // would come back and a retry could never succeed.
    EXPECT_TRUE(execute(command).success());
    EXPECT_EQ(m_db.count("currencies"), 1);
    EXPECT_EQ(journal().size(), 1u);
}

// Three cases share a prefix but differ in cause: an unknown entity type, a known type without an
// applier, and an unknown custom action. They arrive as failed results, not as exceptions.
TEST_F(MutationServiceTest, FailureTextsNameTheirKind) {
    EXPECT_EQ(execute(Command::create("Foo", Json{{"id", "x"}})).errorMessage(),
              "Unsupported operation: Unknown entity type: Foo");
    EXPECT_EQ(execute(Command::delete_("customer", "c1")).errorMessage(),
              "Unsupported operation: No applier for entity type: customer");
    EXPECT_EQ(execute(Command::custom("checkout", "sale")).errorMessage(),
              "Unsupported operation: Unknown custom action: checkout");
}

// Deleting what is not there counts as a success and is journaled all the same, with an empty
// object as its payload.
TEST_F(MutationServiceTest, DeleteOfAMissingRowLogsADelete) {
    const CommandResult result = execute(Command::delete_("currency", "c9"));
    ASSERT_TRUE(result.success());
    const std::vector<SyncLog> rows = journal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].commandType, "delete");
    EXPECT_EQ(rows[0].opType, "delete");
    EXPECT_EQ(rows[0].payload, "{}");
}

TEST_F(MutationServiceTest, AfterTwoHundredOtherSuccessesAResultIsForgotten) {
    const Command first = Command::create("currency", currencyData("c0", "AAA"));
    ASSERT_TRUE(execute(first).success());
    // Starting at 1 leaves c0 to the first command. The loop adds as many successes as the memory
    // holds, which pushes the first result out.
    for (int i = 1; i <= MutationService::resultMemorySize; ++i)
        ASSERT_TRUE(
            execute(Command::create("currency", currencyData(QString("c%1").arg(i), "BBB"))).success());
    const qsizetype before = qsizetype(journal().size());
    EXPECT_TRUE(execute(first).success());
    // One more entry proves that the command ran again, since an answer from memory adds none.
    EXPECT_EQ(qsizetype(journal().size()), before + 1);
}

// The callback runs once the commit is done, so its exception cannot undo the write; the sender
// still gets a success with its sequence number.
TEST_F(MutationServiceTest, AFailingCallbackLeavesACommittedSuccess) {
    m_callbackThrows = true;
    const CommandResult result = execute(Command::create("currency", currencyData("c1", "MXN")));
    EXPECT_TRUE(result.success());
    EXPECT_TRUE(result.seq());
    EXPECT_EQ(m_db.count("currencies"), 1);
}

TEST(FailureTextTest, GivesEachKindItsPrefix) {
    // The generic parameter keeps the concrete type, because make_exception_ptr copies its
    // argument by static type. Passing a std::exception reference would slice the error and lose
    // its prefix. A type without a prefix of its own gives its bare message, as the last case
    // shows.
    const auto text = [](auto error) { return failureText(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(PlainError("a")), "Exception: a");
    EXPECT_EQ(text(StateError("b")), "Bad state: b");
    EXPECT_EQ(text(UnsupportedError("c")), "Unsupported operation: c");
    EXPECT_EQ(text(std::runtime_error("UNIQUE constraint failed")), "UNIQUE constraint failed");
}

} // namespace
} // namespace brixo
