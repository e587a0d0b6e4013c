/*
 * Checks the client command gateway against a scripted channel, then the provider that chooses
 * which gateway is in use. A command goes out through FakeChannel, the test hands results back
 * with deliver, and outcomeOf turns the waiting coroutine into a plain pair that can be read after
 * waitFor. A wait can end in three ways: a matching result, an error result made by the gateway,
 * or a thrown failure once the gateway is gone. The provider test reuses the same channel and
 * steps through modes and connection states in a fixed order, because its signal count adds up
 * from step to step.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/client_command_gateway.h"
#include "network/commands/command_channel.h"
#include "network/commands/command_gateway_provider.h"
#include "network/commands/committed_change.h"
#include "network/commands/fake_sync_client.h"
#include "network/commands/sync_client_link.h"
#include "network/commands/sync_operation_mode.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>

namespace brixo {
namespace {

using namespace std::chrono_literals;

// Results arrive only when a test calls deliver, so the test decides their order, their lateness
// and whether they come at all.
class FakeChannel final : public CommandChannel {
public:
    void sendCommandFrame(const Command& command) override {
        // Throwing before the push keeps sent a list of accepted commands only.
        if (refusal)
            throw StateError(*refusal);
        sent.push_back(command);
    }
    int subscribeResults(ResultListener listener) override {
        // The counter is raised before use, so ids start at 1, and an id is not handed out again
        // after its listener has left.
        listeners[++lastId] = std::move(listener);
        return lastId;
    }
    void unsubscribeResults(int subscription) override { listeners.erase(subscription); }

    // Runs the listeners on the caller's stack and gives each one every result; picking out its
    // own command ids is the listener's job. A listener must not unsubscribe itself during the
    // call, since erasing the entry the loop stands on would invalidate its iterator.
    void deliver(const CommandResult& result) {
        for (const auto& [id, listener] : listeners)
            listener(result);
    }

    std::vector<Command> sent;
    // While this holds a text, each send throws StateError with it.
    std::optional<QString> refusal;
    std::map<int, ResultListener> listeners;
    int lastId = 0;
};

// The result, or the failure's text form (waitFor does not hand on an exception of a finished task).
QCoro::Task<std::pair<std::optional<CommandResult>, QString>> outcomeOf(QCoro::Task<CommandResult> task) {
    try {
        // The task is a by-value parameter, so it lives in the coroutine frame until it finishes.
        // On success the text stays empty; on a TextFormError the optional does. Other exception
        // types are not turned into text here.
        co_return std::pair(std::optional(co_await std::move(task)), QString());
    } catch (const TextFormError& error) {
        co_return std::pair(std::optional<CommandResult>(), error.toString());
    }
}

class ClientGatewayTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the gateway already exists when the language is
    // set; the time-out text is still expected in Spanish.
    ClientGatewayTest() { setCurrentLanguage(AppLanguage::es); }

    // Declared before the gateway so that it is destroyed after it: the gateway leaves the
    // channel's feed when it is destroyed and needs the channel alive for that.
    FakeChannel channel;
    ClientCommandGateway gateway{channel, 100ms};
};

TEST_F(ClientGatewayTest, ResultsAreMatchedByCommandIdInAnyOrder) {
    const Command first = Command::delete_("product", "p1");
    const Command second = Command::delete_("product", "p2");
    // A QCoro task starts running at once, so the command has reached the channel before anything
    // waits on it; the size check below relies on that.
    auto firstOutcome = outcomeOf(gateway.sendCommand(first));
    auto secondOutcome = outcomeOf(gateway.sendCommand(second));
    EXPECT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(gateway.pendingCount(), 2);

    // A result for an unknown id must not end either wait. The two real ones then come in reverse
    // order, and their seq values 8 and 7 show which result reached which waiter.
    channel.deliver(CommandResult::ok("cmd_someone_else"));
    channel.deliver(CommandResult::ok(second.id(), std::nullopt, QString("p2"), 8));
    channel.deliver(CommandResult::ok(first.id(), std::nullopt, QString("p1"), 7));

    const auto [firstResult, firstFailure] = QCoro::waitFor(std::move(firstOutcome));
    const auto [secondResult, secondFailure] = QCoro::waitFor(std::move(secondOutcome));
    ASSERT_TRUE(firstResult && secondResult);
    EXPECT_EQ(firstResult->seq(), 7);
    EXPECT_EQ(secondResult->seq(), 8);
    EXPECT_EQ(gateway.pendingCount(), 0);
}

TEST_F(ClientGatewayTest, TimeOutGivesTheErrorResultAndALateResultIsDropped) {
    const Command late = Command::delete_("product", "p1");
    // Nothing is delivered, so waitFor runs the event loop until the gateway's 100 ms are over.
    // The time-out comes back as an error result, not as an exception.
    const auto [timedOut, failure] = QCoro::waitFor(outcomeOf(gateway.sendCommand(late)));
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(timedOut->success());
    EXPECT_EQ(timedOut->commandId(), late.id());
    EXPECT_EQ(timedOut->errorMessage(), "Timeout esperando respuesta del servidor");
    EXPECT_EQ(gateway.pendingCount(), 0);

    const Command next = Command::delete_("product", "p2");
    auto nextOutcome = outcomeOf(gateway.sendCommand(next));
    // The late id has no waiter any more. The count staying at 1 shows that it neither completes
    // nor removes the command sent after it.
    channel.deliver(CommandResult::ok(late.id()));
    EXPECT_EQ(gateway.pendingCount(), 1);
    channel.deliver(CommandResult::ok(next.id()));
    const auto [nextResult, nextFailure] = QCoro::waitFor(std::move(nextOutcome));
    ASSERT_TRUE(nextResult);
    EXPECT_TRUE(nextResult->success());
}

TEST_F(ClientGatewayTest, SendFailureAnswersAtOnce) {
    channel.refusal = QStringLiteral("Not connected to server");
    const Command command = Command::delete_("product", "p1");
    const auto [result, failure] = QCoro::waitFor(outcomeOf(gateway.sendCommand(command)));
    ASSERT_TRUE(result);
    // The channel's exception becomes an error result: the refusal text, with "Bad state: " before
    // it and the gateway's own words in front.
    EXPECT_EQ(result->errorMessage(), "Failed to send command: Bad state: Not connected to server");
    EXPECT_EQ(gateway.pendingCount(), 0);
}

TEST_F(ClientGatewayTest, DisposeFailsEveryWaiterAndLeavesTheFeed) {
    auto first = outcomeOf(gateway.sendCommand(Command::delete_("product", "p1")));
    auto second = outcomeOf(gateway.sendCommand(Command::delete_("product", "p2")));
    // Unlike a time-out or a refused send, disposing makes the waiting tasks throw, so the checks
    // below read the text half of each pair.
    gateway.dispose();
    EXPECT_TRUE(channel.listeners.empty());
    EXPECT_EQ(gateway.pendingCount(), 0);
    EXPECT_EQ(QCoro::waitFor(std::move(first)).second, "Bad state: CommandGateway disposed");
    EXPECT_EQ(QCoro::waitFor(std::move(second)).second, "Bad state: CommandGateway disposed");
}

TEST(ClientGatewayLifetimeTest, DestroyingTheGatewayFailsItsWaiters) {
    FakeChannel channel;
    // Kept on the heap so it can be destroyed while a command is waiting; the 10 s limit keeps the
    // time-out from answering first.
    auto gateway = std::make_unique<ClientCommandGateway>(channel, 10s);
    auto waiting = outcomeOf(gateway->sendCommand(Command::delete_("product", "p1")));
    gateway.reset();
    EXPECT_TRUE(channel.listeners.empty());
    EXPECT_EQ(QCoro::waitFor(std::move(waiting)).second, "Bad state: CommandGateway disposed");
}

TEST(CommandValueTest, CommandsEqualButForDataKeyOrderAreEqualWithEqualHashes) {
    // A fixed moment, so that equality does not depend on when each command was built.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1714571107000);
    const Json data{{"id", "p1"}, {"price", 2.5}, {"tags", {"a", "b"}}, {"nested", {{"x", 1}, {"y", 2}}}};
    const Json reordered{
        {"nested", {{"y", 2}, {"x", 1}}}, {"tags", {"a", "b"}}, {"price", 2.5}, {"id", "p1"}};
    const Command a("cmd_1", CommandType::update, "product", QString("p1"), data, std::nullopt, at);
    const Command b("cmd_1", CommandType::update, "product", QString("p1"), reordered, std::nullopt, at);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Only the order inside tags differs. Key order is ignored, but list order counts.
    const Json otherList{
        {"id", "p1"}, {"price", 2.5}, {"tags", {"b", "a"}}, {"nested", {{"x", 1}, {"y", 2}}}};
    EXPECT_FALSE(
        a == Command("cmd_1", CommandType::update, "product", QString("p1"), otherList, std::nullopt, at));
}

// Keeps just the size of each committed batch; broadcastChange leaves no trace, so batches says
// nothing about calls to it.
class RecordingBroadcaster final : public ChangeBroadcaster {
public:
    void broadcastCommittedChanges(const std::vector<CommittedChange>& changes) override {
        batches.push_back(changes.size());
    }
    void broadcastChange(const QString&, const Json&, const QString&, const QString&, qint64) override {}
    std::vector<std::size_t> batches;
};

// Only for commands that answer with a result: a thrown failure leaves the optional empty, and it
// is dereferenced unchecked.
CommandResult resultOf(const std::shared_ptr<CommandGateway>& gateway, Command command) {
    return *QCoro::waitFor(outcomeOf(gateway->sendCommand(std::move(command)))).first;
}

TEST(CommandGatewayProviderTest, FollowsTheModeAndTheClientsConnection) {
    setCurrentLanguage(AppLanguage::es);
    test::DaoTestDatabase db;
    SignedInUserHolder users;
    OperationModeHolder mode;
    RecordingBroadcaster broadcaster;
    test::FakeClient client;
    client.clientState = SyncClientState::disconnected;
    FakeChannel channel;
    ClientCommandGateway clientGateway(channel, 100ms);
    CommandGatewayProvider provider(db.app(), users, mode);
    provider.setChangeBroadcaster(&broadcaster);
    provider.setSyncClientLink(&client);
    // Attached after the setters, so signals from the setup are not counted.
    QSignalSpy changes(&provider, &CommandGatewayProvider::gatewayChanged);

    // No mode chosen: executed here, nothing broadcast.
    EXPECT_EQ(provider.kind(), CommandGatewayProvider::Kind::local);
    EXPECT_TRUE(
        resultOf(provider.gateway(), Command::create("paymentMethod", Json{{"id", "pm1"}, {"label", "A"}}))
            .success());
    EXPECT_TRUE(broadcaster.batches.empty());

    mode.setMode(SyncOperationMode::server);
    // The kind stays local, yet the change is signalled, because a local gateway in server mode
    // also broadcasts what it commits.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(provider.kind(), CommandGatewayProvider::Kind::local);
    EXPECT_TRUE(
        resultOf(provider.gateway(), Command::create("paymentMethod", Json{{"id", "pm2"}, {"label", "B"}}))
            .success());
    EXPECT_EQ(broadcaster.batches, std::vector<std::size_t>{1});

    mode.setMode(SyncOperationMode::client);
    EXPECT_EQ(provider.kind(), CommandGatewayProvider::Kind::stub);
    const CommandResult stubbed = resultOf(provider.gateway(), Command::delete_("product", "p1"));
    EXPECT_EQ(stubbed.errorMessage(), "CommandGateway no disponible: no conectado al servidor");

    // The fake's fields change silently; the provider takes up the new state when refresh is
    // called.
    client.clientState = SyncClientState::connected;
    client.gateway = &clientGateway;
    provider.refresh();
    EXPECT_EQ(provider.kind(), CommandGatewayProvider::Kind::client);
    // The client's gateway itself is handed out. It lives on this test's stack, so the shared
    // pointer must not own it.
    EXPECT_EQ(provider.gateway().get(), &clientGateway);

    client.clientState = SyncClientState::reconnecting;
    provider.refresh();
    EXPECT_EQ(provider.kind(), CommandGatewayProvider::Kind::stub);
    provider.refresh();
    // Server, client, connected and reconnecting make four; the second refresh finds nothing new
    // and adds no signal.
    EXPECT_EQ(changes.count(), 4);
}

} // namespace
} // namespace brixo
