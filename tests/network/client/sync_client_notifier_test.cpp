/*
 * Drives the client controller against a running sync server, each over its own database. pc is
 * the client under test, and m_writer is a second client whose commands the server journals in
 * sync_logs and passes on to pc. Tests wait until pc's last applied sequence equals the highest
 * journal id and then compare rows. Outages follow one order: stopServer(), wait until pc reports
 * reconnecting, then startServerAgain(). Log lines serve as evidence where the state alone does
 * not show which path was taken.
 */
#include "../server/sync_server_fixture.h"
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "network/client/sync_client.h"
#include "network/commands/command.h"
#include "network/commands/command_gateway.h"
#include "network/commands/command_result.h"
#include "notifier_fixture.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::ClientPc;
using test::failureOf;

// The controller of a client PC against the real sync server of another database, both on 127.0.0.1.
class SyncClientNotifierTest : public test::SyncServerTest {
protected:
    SyncClientNotifierTest() {
        setCurrentLanguage(AppLanguage::es);
        TimerDurations durations = test::clientDurations();
        // The server's password check may take a while on a busy machine.
        durations.syncClientSignIn = std::chrono::seconds(10);
        // These waits also depend on the server's speed, so they are raised along with the
        // sign-in.
        durations.syncClientSnapshotWait = std::chrono::seconds(10);
        durations.syncClientCatchUpWait = std::chrono::seconds(10);
        durations.syncClientEventGap = std::chrono::milliseconds(200);
        setTimerDurations(durations);
        // Both the writer and the client under test sign in as this administrator.
        addUser(QStringLiteral("u1"), QStringLiteral("Ana"), QStringLiteral("clave1"), UserRole::admin, {});
    }
    ~SyncClientNotifierTest() override { setCurrentLanguage(AppLanguage::en); }

    // Another PC of the shop, signed in as Ana, writing through the server.
    void writeArea(const QString& id, const QString& name) {
        // Signs in at the first write and keeps the link for the next ones. stopServer() drops the
        // writer, so the first write after a restart signs in to the new server.
        if (!m_writer)
            m_writer = signedIn(QStringLiteral("Ana"), QStringLiteral("clave1"));
        const CommandResult result = m_writer->run(
            Command::create("area", Json{{"id", id.toStdString()}, {"name", name.toStdString()}}));
        EXPECT_TRUE(result.success()) << result.errorMessage().value_or(QString()).toStdString();
    }
    [[nodiscard]] qint64 serverLastSeq() {
        // An empty journal gives 0 rather than NULL, which std::get could not read as a number.
        const SqlValue last = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync_logs"));
        return std::get<qint64>(last);
    }
    // Stops the server and starts a new one on the same port over the same file.
    void stopServer() {
        // The port is noted while the server still runs, because the new one must take the same
        // number for the client's reconnection to find it.
        m_port = port();
        m_writer.reset();
        m_server->stop();
    }
    void startServerAgain() {
        WebSocketServerOptions options;
        options.port = m_port;
        options.address = QHostAddress::LocalHost;
        // The new server works on the same database, so its journal goes on from the old sequence
        // numbers and a client's cursor stays meaningful. The old server has already been stopped
        // and has left the port.
        m_server = std::make_unique<WebSocketServer>(m_db.app(), std::move(options));
        m_server->start();
    }

    ClientPc pc;
    test::LogLines log;
    std::unique_ptr<test::TestClient> m_writer;
    quint16 m_port = 0;
};

// clients counts the clientChanged signals: 1 after connecting, still 1 after the second connect,
// 2 after the disconnect.
TEST_F(SyncClientNotifierTest, ConnectStopsDiscoveryAndASecondConnectDoesNothingEvenForAnotherServer) {
    int clients = 0;
    QObject::connect(&pc.notifier, &SyncClientNotifier::clientChanged, [&clients] { ++clients; });
    ASSERT_EQ(pc.connectTo(port()), QString());
    EXPECT_EQ(clients, 1);
    ASSERT_NE(pc.notifier.client(), nullptr);
    EXPECT_FALSE(pc.discovery.running);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::connected);
    EXPECT_EQ(pc.notifier.connectedServer(), test::serverAt(port()));
    EXPECT_EQ(pc.notifier.status().state, "connected");
    EXPECT_EQ(pc.notifier.status().serverUrl, test::urlOf(port()));
    EXPECT_NE(pc.notifier.commandGateway(), nullptr);
    EXPECT_EQ(pc.connectivity.subscriptions, 1);
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral(
            "Sync client state: SyncClientState.connected, server: DiscoveredServer(Caja at 127.0.0.1:%1)")
            .arg(port())))
        << log.lines.join('\n').toStdString();

    // Nothing listens on this port, so a real attempt would fail with a text. An empty failure,
    // with the first server still connected, shows that no attempt was made.
    EXPECT_EQ(pc.connectTo(test::closedPort()), QString());
    EXPECT_EQ(pc.notifier.connectedServer(), test::serverAt(port()));
    EXPECT_EQ(m_server->currentClients().size(), 1);

    QCoro::waitFor(pc.notifier.disconnect());
    EXPECT_EQ(clients, 2);
    EXPECT_EQ(pc.notifier.client(), nullptr);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::disconnected);
    EXPECT_FALSE(pc.notifier.connectedServer());
    EXPECT_EQ(pc.notifier.commandGateway(), nullptr);
    EXPECT_TRUE(pc.discovery.running);
    EXPECT_TRUE(log.lines.contains("Sync client state: SyncClientState.disconnected, server: null"));
    // The server learns of the disconnect through its own socket events, so its list empties a
    // little later.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->currentClients().empty(); }, test::loadedWaitMs));
}

// A writer that took the gateway before a sign-out may send after it: the gateway refuses, its client gone.
TEST_F(SyncClientNotifierTest, AGatewayKeptPastTheDisconnectRefusesCommands) {
    ASSERT_EQ(pc.connectTo(port()), QString());
    // The shared pointer keeps the gateway object alive after the controller has let go of its
    // own.
    const std::shared_ptr<CommandGateway> kept = pc.notifier.commandGateway();
    ASSERT_NE(kept, nullptr);
    QCoro::waitFor(pc.notifier.disconnect());
    ASSERT_EQ(pc.notifier.client(), nullptr);
    QString failure;
    // The exception is caught inside the coroutine, as QCoro::waitFor would not return from a task
    // that throws.
    QCoro::waitFor([](CommandGateway& gateway, QString& failure) -> QCoro::Task<> {
        try {
            Command late = Command::create(QStringLiteral("area"), Json{{"id", "late"}, {"name", "Patio"}});
            (void)co_await gateway.sendCommand(std::move(late));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }(*kept, failure));
    EXPECT_EQ(failure, "Bad state: CommandGateway disposed");
}

// Checks what a refused connection leaves behind: the error state, no client, no gateway, and
// discovery running again.
TEST_F(SyncClientNotifierTest, AFailedConnectPublishesErrorRestartsDiscoveryAndFailsWithTheConnectionsText) {
    const quint16 closed = test::closedPort();
    EXPECT_EQ(pc.connectTo(closed),
              QStringLiteral("No se pudo conectar al servidor en 127.0.0.1:%1. Verifica que el servidor esté "
                             "ejecutándose.")
                  .arg(closed));
    EXPECT_EQ(pc.notifier.state(), SyncClientState::error);
    EXPECT_FALSE(pc.notifier.connectedServer());
    EXPECT_FALSE(pc.notifier.hasClient());
    EXPECT_EQ(pc.notifier.commandGateway(), nullptr);
    // Discovery counts as running from the start, so running alone would prove nothing. The one
    // stop shows that it was halted for the attempt and started again afterwards.
    EXPECT_EQ(pc.discovery.stops, 1);
    EXPECT_TRUE(pc.discovery.running);
    EXPECT_EQ(log.matching("Provider: SyncClient.connect() failed: ").size(), 1);
}

// First both calls without a link, which fail on the client's side with texts of their own, then a
// wrong password over a working link, which fails with another text.
TEST_F(SyncClientNotifierTest, WithoutALinkSignInAndSnapshotFail) {
    EXPECT_EQ(pc.signIn(QStringLiteral("Ana"), QStringLiteral("clave1")), "Sync client is not connected");
    EXPECT_EQ(failureOf(pc.notifier.syncInitialData()), "No hay conexión con el servidor");
    ASSERT_EQ(pc.connectTo(port()), QString());
    EXPECT_EQ(pc.signIn(QStringLiteral("Ana"), QStringLiteral("otra")), "Invalid credentials");
}

// The first snapshot replaces the replica's content and sets its cursor to the end of the server's
// journal.
TEST_F(SyncClientNotifierTest, SignInThenSnapshotGivesTheReplicaTheServersRowsAndCursor) {
    writeArea(QStringLiteral("a1"), QStringLiteral("Cocina"));
    writeArea(QStringLiteral("a2"), QStringLiteral("Barra"));
    // An area the server does not have. The snapshot must remove it, so it may not show up in the
    // names below.
    pc.db.addArea(QStringLiteral("local"));
    ASSERT_EQ(pc.connectTo(port()), QString());
    pc.signInAndSync(QStringLiteral("Ana"), QStringLiteral("clave1"));

    ASSERT_TRUE(pc.answer);
    EXPECT_EQ(pc.answer->value("success"), true);
    EXPECT_EQ(pc.answer->value("user").toMap().value("name"), "Ana");
    EXPECT_EQ(pc.answer->value("user").toMap().value("role"), "admin");
    // The inner query sorts by id, so a1 and a2 give "Cocina,Barra" whatever order the rows were
    // stored in.
    EXPECT_EQ(std::get<QString>(pc.db.scalar(QStringLiteral(
                  "SELECT group_concat(name, ',') FROM (SELECT name FROM areas ORDER BY id)"))),
              "Cocina,Barra");
    EXPECT_EQ(pc.db.count("users"), 1);
    // Without this check, the two comparisons below would also hold if both sides were still at 0.
    EXPECT_GT(serverLastSeq(), 0);
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), serverLastSeq());
    EXPECT_EQ(pc.notifier.client()->lastSeq(), serverLastSeq());
    EXPECT_FALSE(pc.notifier.isSnapshotInProgress());
}

// Signing in fills the client's name from the user unless the settings already hold one.
TEST_F(SyncClientNotifierTest, AnEmptyClientNameTakesTheSignedInUsersNameAndASetOneStays) {
    struct Case {
        // nullopt leaves the setting unwritten, which is a different case from writing a name
        // without text.
        std::optional<QString> stored;
        QString expected;
    };
    for (const Case& c : {Case{std::nullopt, QStringLiteral("Ana")}, Case{QString(), QStringLiteral("Ana")},
                          Case{QStringLiteral("Caja 1"), QStringLiteral("Caja 1")}}) {
        // A new PC for each case, so that a name taken over in one does not count as set in the
        // next.
        ClientPc client;
        if (c.stored)
            client.settings.setValue(QStringLiteral("sync_client_name"), *c.stored);
        ASSERT_EQ(client.connectTo(port()), QString());
        ASSERT_EQ(client.signIn(QStringLiteral("Ana"), QStringLiteral("clave1")), QString());
        EXPECT_EQ(client.settings.clientName(), c.expected) << c.stored.value_or("none").toStdString();
    }
}

// Three areas written by another PC and one by this PC's own command come back as change events,
// each applied to the replica and published once.
TEST_F(SyncClientNotifierTest, ChangesOfOtherPcsAndOwnCommandsReachTheReplicaInOrder) {
    ASSERT_EQ(pc.connectTo(port()), QString());
    pc.signInAndSync(QStringLiteral("Ana"), QStringLiteral("clave1"));
    // Drops what the connection and the snapshot published, so the count below covers just the
    // four writes.
    pc.changes.clear();
    for (int n = 1; n <= 3; ++n)
        writeArea(QStringLiteral("a%1").arg(n), QStringLiteral("Area %1").arg(n));

    std::optional<CommandResult> own;
    QCoro::waitFor([](CommandGateway& gateway, std::optional<CommandResult>& result) -> QCoro::Task<> {
        Command command = Command::create(QStringLiteral("area"), Json{{"id", "mine"}, {"name", "Terraza"}});
        result = co_await gateway.sendCommand(std::move(command));
    }(*pc.notifier.commandGateway(), own));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->success()) << own->errorMessage().value_or(QString()).toStdString();

    // The command's answer does not prove that its change event has been applied, so the test
    // waits for the sequence and not for the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pc.notifier.lastAppliedSeq() == serverLastSeq(); }, test::loadedWaitMs));
    EXPECT_EQ(pc.db.count("areas"), 4);
    EXPECT_EQ(pc.notifier.client()->lastSeq(), serverLastSeq());
    // Three writes of the other PC and one of its own: 3 + 1 = 4 signals, matching the four areas.
    EXPECT_EQ(pc.changes.size(), 4);
    EXPECT_EQ(pc.changes.front(), QStringList{"area"});
    EXPECT_TRUE(log.matching("Change events after seq=").isEmpty());
}

// Shows that a network report, and not the timer, brings the link back, and that the changes
// missed meanwhile arrive in one catch-up.
TEST_F(SyncClientNotifierTest,
       AfterALostLinkAWifiReportReconnectsAtOnceAndTheClientSignsInAgainAndCatchesUp) {
    TimerDurations durations = timerDurations();
    // With an hour between attempts, a reconnection within the test can come only from the
    // connectivity report.
    durations.syncClientReconnectFirst = std::chrono::hours(1);
    durations.syncClientReconnectMax = std::chrono::hours(1);
    setTimerDurations(durations);
    ASSERT_EQ(pc.connectTo(port()), QString());
    pc.signInAndSync(QStringLiteral("Ana"), QStringLiteral("clave1"));
    stopServer();
    ASSERT_TRUE(pc.waitFor(SyncClientState::reconnecting));
    startServerAgain();
    for (int n = 1; n <= 3; ++n)
        writeArea(QStringLiteral("a%1").arg(n), QStringLiteral("Area %1").arg(n));

    // A report without any kind of network must not trigger an attempt. The wait gives a mistaken
    // one time to show up.
    pc.connectivity.report({});
    QTest::qWait(200);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::reconnecting);
    EXPECT_TRUE(log.matching("Connectivity restored").isEmpty());

    pc.connectivity.report({ConnectivityMonitor::Kind::wifi});
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    EXPECT_EQ(
        log.matching("Connectivity restored, forcing reconnect (state: SyncClientState.reconnecting)").size(),
        1);
    EXPECT_EQ(pc.db.count("areas"), 3);
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), serverLastSeq());
    // The three areas written while the client was away arrive as one response of three entries,
    // so it asked from its old cursor and did not take the journal from the start.
    EXPECT_EQ(log.matching("Applied deltaResponse: 3 entries").size(), 1);
    EXPECT_EQ(log.matching("Provider: resync after reconnect completed").size(), 1);
    // The same report again is no news.
    pc.connectivity.report({ConnectivityMonitor::Kind::wifi});
    EXPECT_EQ(log.matching("Connectivity restored").size(), 1);
}

// The client signs in again by itself with the credentials it kept. When the server refuses them,
// the controller must stop for good and not go on retrying.
TEST_F(SyncClientNotifierTest, ARefusedSignInAfterAReconnectionEndsInErrorWithTheTransportClosed) {
    ASSERT_EQ(pc.connectTo(port()), QString());
    pc.signInAndSync(QStringLiteral("Ana"), QStringLiteral("clave1"));
    stopServer();
    ASSERT_TRUE(pc.waitFor(SyncClientState::reconnecting));
    // Changed while the server is down, so the kept "clave1" no longer matches when the client
    // comes back.
    m_db.execute(QStringLiteral("UPDATE users SET password = ? WHERE id = 'u1'"),
                 {PasswordHasher::hash("otra")});
    startServerAgain();

    ASSERT_TRUE(pc.waitFor(SyncClientState::error, 10000));
    // The controller and its transport have separate states: the controller reports error while
    // the client underneath is plainly disconnected.
    EXPECT_EQ(pc.notifier.client()->state(), SyncClientState::disconnected);
    EXPECT_FALSE(pc.notifier.client()->isReconnectPending());
    EXPECT_EQ(log.matching("Provider: resync after reconnect failed: ").size(), 1);
    // The first retry would come after 10 ms, so 100 ms is enough for an unwanted one to show.
    QTest::qWait(100);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::error);
    EXPECT_TRUE(m_server->currentClients().empty());
}

// Without an earlier sign-in there are no credentials to repeat, so the restored link alone is
// enough for connected and no catch-up is requested.
TEST_F(SyncClientNotifierTest, AReconnectionBeforeAnySignInPublishesConnectedAndAsksNothing) {
    ASSERT_EQ(pc.connectTo(port()), QString());
    stopServer();
    ASSERT_TRUE(pc.waitFor(SyncClientState::reconnecting));
    startServerAgain();
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    EXPECT_EQ(log.matching("Provider: reconnected without stored credentials, skipping resync").size(), 1);
    EXPECT_TRUE(log.matching("Applied deltaResponse").isEmpty());
}

} // namespace
} // namespace brixo
