#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/local_command_gateways.h"
#include "network/commands/mutation_service.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace brixo {
namespace {

QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

CommandResult resultOf(QCoro::Task<CommandResult> task) {
    return *QCoro::waitFor(optionalResult(std::move(task)));
}

QCoro::Task<CommandResult> ready(CommandResult result) {
    co_return result;
}

// The failure is caught inside a coroutine: waitFor does not hand on an exception of a finished task.
QCoro::Task<std::optional<QString>> messageOf(CommandResult result) {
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
    setCurrentLanguage(AppLanguage::es);
    StubCommandGateway stub;
    const Command command = Command::delete_("product", "p1");
    const CommandResult result = resultOf(stub.sendCommand(command));
    EXPECT_EQ(result.commandId(), command.id());
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.errorMessage(), "CommandGateway no disponible: no conectado al servidor");
}

TEST(GatewaysTest, OrThrowRaisesTheErrorOrTheDefaultText) {
    EXPECT_EQ(orThrowMessage(CommandResult::ok("c1")), "");
    EXPECT_EQ(orThrowMessage(CommandResult::error("c1", "Exception: no")), "Exception: no");
    EXPECT_EQ(orThrowMessage(CommandResult("c1", false, std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt, QDateTime::currentDateTime())),
              "El servidor rechazó el comando");
}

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

TEST(AuditServiceTest, WritesTheSignedInUsersEntryAndNothingForNobody) {
    test::DaoTestDatabase db;
    db.addUser("u1");
    SignedInUserHolder users;
    AuditService audit(db.app(), users);
    EXPECT_FALSE(QCoro::waitFor(audit.log(AuditAction::create, "tax", "t1", "IVA - 16.0%")));
    EXPECT_EQ(db.count("audit_logs"), 0);

    users.signIn({"u1", "Ana", UserRole::manager});
    const std::optional<QString> id =
        QCoro::waitFor(audit.log(AuditAction::create, "tax", "t1", "IVA - 16.0%"));
    ASSERT_TRUE(id);
    const std::optional<AuditLog> entry =
        db.run([&](Connection& connection) { return db.app().auditLogsDao().getById(connection, *id); });
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->userName, "Ana");
    EXPECT_EQ(entry->userRole, UserRole::manager);
    EXPECT_EQ(entry->details, "IVA - 16.0%");
}

} // namespace
} // namespace brixo
