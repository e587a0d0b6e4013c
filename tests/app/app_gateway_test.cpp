/*
 * Checks which command gateway the application scope hands out in each sync mode, and that a
 * command sent through it writes to the scope's own database. The test puts in a user, sends the
 * same custom action in local and then in server mode, and counts the resulting rows with SQL. In
 * client mode without a connection it expects the stub and a refused command. One scope passes
 * through the three modes in turn, so rows of an earlier step are still there in the next.
 */
#include "app/app_scope.h"
#include "data/daos/dao_support.h"
#include "network/commands/command.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Qt keeps a reference to argc and uses argv for as long as the application object lives, so both
// must be static; the object itself is made on the first call and shared afterwards.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "app_gateway_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

CommandResult send(AppScope& scope, Command command) {
    // Blocks in a nested event loop until the gateway has answered. The wrapper sets a value
    // whenever it returns, so the optional is never empty here; an exception comes out of waitFor
    // instead.
    return *QCoro::waitFor(
        optionalResult(scope.commandGateways().gateway()->sendCommand(std::move(command))));
}

qint64 count(AppScope& scope, const QString& sql, const QString& id) {
    return scope.database().database().runSync([&](Connection& connection) {
        return dao::integerValue(connection.select(sql, {id}).front().value(0));
    });
}

class AppGatewayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { application(); }

    QTemporaryDir m_dir;
};

TEST_F(AppGatewayTest, TheGatewayOfLocalAndServerModeRunsTheServersActionsOnTheAppsDatabase) {
    AppScope scope(m_dir.path());
    scope.database().database().runSync([](Connection& connection) {
        connection.execute(
            QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u1', 'Ana', 'x')"));
    });
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "local");
        if (server)
            scope.syncMode()->setServerMode();
        EXPECT_EQ(scope.commandGateways().kind(), CommandGatewayProvider::Kind::local);

        // A custom action exists only where the server's executors are installed.
        const CommandResult result =
            send(scope, Command::custom(QStringLiteral("createCartInstance"), QStringLiteral("cart"),
                                        std::nullopt, Json{{"userId", "u1"}, {"name", "Mesa 1"}}));
        ASSERT_TRUE(result.success()) << result.errorMessage().value_or(QString()).toStdString();
        ASSERT_TRUE(result.resultEntityId());
        const QString cartId = *result.resultEntityId();
        // Counting by the new id keeps the expected figure at 1 in the second round too, although
        // the first round's cart and its log row are still in the tables.
        EXPECT_EQ(count(scope, QStringLiteral("SELECT COUNT(*) FROM cart_instances WHERE id = ?"), cartId),
                  1);
        EXPECT_EQ(count(scope, QStringLiteral("SELECT COUNT(*) FROM sync_logs WHERE entity_id = ?"), cartId),
                  1);
    }

    // A client without a connection gets the stub, which refuses at once.
    scope.syncMode()->setClientMode();
    EXPECT_EQ(scope.commandGateways().kind(), CommandGatewayProvider::Kind::stub);
    EXPECT_FALSE(send(scope, Command::custom(QStringLiteral("createCartInstance"), QStringLiteral("cart"),
                                             std::nullopt, Json{{"userId", "u1"}}))
                     .success());
}

} // namespace
} // namespace brixo
