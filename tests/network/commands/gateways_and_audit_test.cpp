/*
 * Exercises the gateways that carry commands, the helper that turns a failed result into an
 * exception, and the writing of audit rows. Small coroutine wrappers let plain test functions wait
 * for a task and look at its result. The audit tests share a test database, a holder that decides
 * which user a row names, and a log sink that collects debug messages. A trigger that aborts
 * inserts shows what is left behind when the audit write fails, once on its own and once inside
 * the caller's transaction.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/local_command_gateways.h"
#include "network/commands/mutation_service.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Wraps the result in an optional because waitFor needs a type it can default-construct. The task
// is taken by value and so lives in the coroutine's frame until the await is over.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

// Blocks until the task is done. The dereference needs a filled optional, which the wrapper
// returns whenever the inner task completes normally.
CommandResult resultOf(QCoro::Task<CommandResult> task) {
    return *QCoro::waitFor(optionalResult(std::move(task)));
}

// Gives orThrow a task to await whose outcome is already known.
QCoro::Task<CommandResult> ready(CommandResult result) {
    co_return result;
}

// The failure is caught inside a coroutine: waitFor does not hand on an exception of a finished task.
QCoro::Task<std::optional<QString>> messageOf(CommandResult result) {
    // An empty text stands for "nothing was thrown". PlainError is the one type caught here, so
    // the tests also depend on orThrow raising exactly that or a type derived from it.
    try {
        co_await orThrow(ready(std::move(result)));
        co_return QString();
    } catch (const PlainError& error) {
        co_return error.message();
    }
}

QString orThrowMessage(CommandResult result) {
    return *QCoro::waitFor(messageOf(std::move(result)));
}

TEST(GatewaysTest, StubAnswersAtOnceWithTheNotConnectedText) {
    // The expected text is Spanish, so the language is fixed before the stub produces its message.
    setCurrentLanguage(AppLanguage::es);
    StubCommandGateway stub;
    const Command command = Command::delete_("product", "p1");
    const CommandResult result = resultOf(stub.sendCommand(command));
    // The answer carries the command's own id, which lets a caller match it with what was sent
    // even when nothing was executed.
    EXPECT_EQ(result.commandId(), command.id());
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.errorMessage(), "CommandGateway no disponible: no conectado al servidor");
}

// A success raises nothing, an error text is raised unchanged, and a failure without a text falls
// back to a default sentence.
TEST(GatewaysTest, OrThrowRaisesTheErrorOrTheDefaultText) {
    EXPECT_EQ(orThrowMessage(CommandResult::ok("c1")), "");
    EXPECT_EQ(orThrowMessage(CommandResult::error("c1", "Exception: no")), "Exception: no");
    // The full constructor is used because error() takes a text, while this case needs a failure
    // that has none.
    EXPECT_EQ(orThrowMessage(CommandResult("c1", false, std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt, QDateTime::currentDateTime())),
              "El servidor rechazó el comando");
}

// The command runs through the mutation service on the given database. Nobody is signed in, and it
// still succeeds; the single sync_logs row shows that it was journaled.
TEST(GatewaysTest, LocalGatewayExecutesOnThisDatabase) {
    test::DaoTestDatabase db;
    MutationService service(db.app());
    SignedInUserHolder users;
    LocalCommandGateway gateway(service, users);
    const CommandResult result = resultOf(
        gateway.sendCommand(Command::create("paymentMethod", Json{{"id", "pm1"}, {"label", "Vales"}})));
    EXPECT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    EXPECT_EQ(db.count("sync_logs"), 1);
}

// A real database file with the service over a sign-in holder, and the debug lines the service logs.
class AuditServiceTest : public testing::Test {
protected:
    AuditServiceTest() {
        db.addUser("u1", "Ana");
        AppLogger::setSink([this](const LogRecord& record) {
            // The failure checked later is logged at this level. Keeping other levels too would
            // upset the expected count of one line.
            if (record.level == LogLevel::Debug)
                debugLines.push_back(record.message);
        });
    }
    // The sink is shared by the whole process and captures this fixture. Left in place, a later
    // log record would be pushed into a destroyed vector.
    ~AuditServiceTest() override { AppLogger::setSink({}); }

    // Runs the write to its end. The result is the id of the new audit row, or empty when no row
    // was written.
    std::optional<QString> log(AuditAction action, const QString& entityType,
                               std::optional<QString> entityId = std::nullopt,
                               std::optional<QString> details = std::nullopt) {
        return QCoro::waitFor(audit.log(action, entityType, std::move(entityId), std::move(details)));
    }
    // The stored columns of the row, NULL as "<null>".
    QString stored(const QString& id, const QString& column) {
        // A placeholder can stand for a value but not for a column, so the name is joined into the
        // SQL while the id is bound. std::get throws if the result is not text, so this fits text
        // columns only.
        return std::get<QString>(
            db.scalar("SELECT COALESCE(" + column + ", '<null>') FROM audit_logs WHERE id = ?", {id}));
    }
    // Makes every insert of an audit row fail.
    void refuseAuditRows() {
        // In SQLite, ABORT undoes the failing statement alone and leaves an open transaction as it
        // was. Undoing earlier writes is therefore up to whoever opened the transaction.
        db.execute("CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs "
                   "BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
    }

    test::DaoTestDatabase db;
    SignedInUserHolder users;
    // Built from db and users, so it must be declared after both: members are initialized in order
    // of declaration and destroyed in reverse.
    AuditService audit{db.app(), users};
    std::vector<QString> debugLines;
};

// With no user to name, the write is not attempted. The empty debug list tells this case from a
// failed write, which also returns an empty id but logs a line.
TEST_F(AuditServiceTest, NobodySignedInWritesAndLogsNothing) {
    EXPECT_FALSE(log(AuditAction::create, "tax", "t1", "IVA - 16.0%"));
    EXPECT_EQ(db.count("audit_logs"), 0);
    EXPECT_TRUE(debugLines.empty());
}

TEST_F(AuditServiceTest, StampsTheSignedInUserAndKeepsTheRoleOfTheTime) {
    users.signIn({"u1", "Ana", UserRole::cashier});
    const std::optional<QString> id =
        log(AuditAction::return_, "saleReturn", "r1", "Venta: s1 - Total: 5.00");
    ASSERT_TRUE(id);
    // The form of a version 4 UUID in lower case without braces: the third group starts with 4 and
    // the fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(*id)
                    .hasMatch())
        << id->toStdString();
    const std::vector<std::pair<QString, QString>> expected{
        {"action", "return_"},   {"entity_type", "saleReturn"},
        {"entity_id", "r1"},     {"details", "Venta: s1 - Total: 5.00"},
        {"user_id", "u1"},       {"user_name", "Ana"},
        {"user_role", "cashier"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(stored(*id, column), value) << column.toStdString();

    // The role changes both in the table and in the holder, so the earlier row can still say
    // cashier only if it keeps its own copy.
    db.execute("UPDATE users SET role = 'manager' WHERE id = 'u1'");
    users.signIn({"u1", "Ana", UserRole::manager});
    const std::optional<QString> later = log(AuditAction::update, "product", "p1");
    ASSERT_TRUE(later);
    EXPECT_EQ(stored(*id, "user_role"), "cashier");
    EXPECT_EQ(stored(*later, "user_role"), "manager");
}

// Arguments left out are stored as NULL and not as empty text; the marker from stored() keeps the
// two apart.
TEST_F(AuditServiceTest, LeftOutEntityIdAndDetailsAreNull) {
    users.signIn({"u1", "Ana", UserRole::cashier});
    const std::optional<QString> id = log(AuditAction::assignAreas, "user");
    ASSERT_TRUE(id);
    EXPECT_EQ(stored(*id, "entity_id"), "<null>");
    EXPECT_EQ(stored(*id, "details"), "<null>");
}

// log() swallows the database error: the caller gets an empty id, and the area written beforehand
// stays.
TEST_F(AuditServiceTest, AFailedWriteIsLoggedAndLeavesTheCallersWrite) {
    users.signIn({"u1", "Ana", UserRole::cashier});
    refuseAuditRows();
    db.addArea("a1", "Barra");
    EXPECT_FALSE(log(AuditAction::sale, "sale", "s1", "Total: 12.50 - Método: Efectivo"));
    EXPECT_EQ(db.count("audit_logs"), 0);
    EXPECT_EQ(db.count("areas"), 1);
    ASSERT_EQ(debugLines.size(), 1u);
    // The line names the action and carries the database's own message, since the caller learns
    // nothing of the cause from an empty id.
    EXPECT_TRUE(debugLines[0].startsWith("AuditService: failed to log AuditAction.sale: "))
        << debugLines[0].toStdString();
    EXPECT_TRUE(debugLines[0].contains("audit refused")) << debugLines[0].toStdString();
}

// Unlike log(), logOn writes on the caller's connection and lets its failure escape, so the area
// and its audit row stand or fall together.
TEST_F(AuditServiceTest, AFailedWriteInsideTheCallersTransactionRollsItBack) {
    users.signIn({"u1", "Ana", UserRole::cashier});
    refuseAuditRows();
    // Fetched before the database work begins, because logOn is handed the user and the connection
    // by its caller.
    const std::optional<ActingUser> user = audit.actingUser();
    const auto write = [&](Connection& connection) {
        connection.transaction([&] {
            connection.execute("INSERT INTO areas (id, name) VALUES ('a1', 'Barra')");
            audit.logOn(connection, user, AuditAction::create, "area", "a1", "Barra");
        });
    };
    // The exception leaves logOn, passes through the transaction, which rolls the area back, and
    // goes on out of run.
    EXPECT_THROW(db.run(write), std::exception);
    EXPECT_EQ(db.count("areas"), 0);
    EXPECT_EQ(db.count("audit_logs"), 0);
}

} // namespace
} // namespace brixo
