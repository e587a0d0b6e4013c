#include "sync_server_fixture.h"

#include "core/security/password_hasher.h"
#include "core/services/timer_durations.h"
#include "core/session/session_stand_ins.h"
#include "data/repositories/local_product_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"
#include "network/server/sync_server.h"
#include "signal_waits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

namespace brixo::test {
namespace {

// A port nothing listens on right now.
quint16 unusedPort() {
    // Port 0 lets the system pick a free port. The probe closes on return, so the number is free
    // but not reserved, and the caller should bind it soon.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool portAccepts(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // False covers both a refused connection and one that does not complete within a second.
    return socket.waitForConnected(1000);
}

QCoro::Task<std::optional<QString>> caught(QCoro::Task<> task) {
    // The co_await has to sit inside the try for the task's exception to surface here. Errors
    // derived from std::exception become text; nullopt means the task ended without throwing.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

// A task that fails before it first waits is caught inside a coroutine: waitFor alone does not return.
std::optional<QString> taskFailure(QCoro::Task<> task) {
    return QCoro::waitFor(caught(std::move(task)));
}

// The id is taken by value so that it lives in the coroutine's frame across the wait; the
// repository is a reference and must outlive the task.
QCoro::Task<std::optional<Product>> readProduct(ProductRepository& products, QString id) {
    co_return co_await products.getById(std::move(id));
}

QCoro::Task<bool> productUpdated(ProductRepository& products, Product product) {
    const CommandResult result = co_await products.update(std::move(product));
    co_return result.success();
}

// The server PC's controller over a real database file, on 127.0.0.1 with its announcement on loopback.
class ServerModeTest : public testing::Test {
protected:
    // With an hour between pings, none comes due within a case, and the durations are in place
    // before a test body makes its server. The user row stores the hash of 1234, while
    // signedInClient sends the plain text.
    ServerModeTest() {
        TimerDurations durations;
        durations.syncServerPing = std::chrono::hours(1);
        setTimerDurations(durations);
        m_db.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('admin', 'admin', ?, 'admin')"),
                     {PasswordHasher::hash(QStringLiteral("1234"))});
    }
    // Stop is called on m_server unconditionally, so every case has to call makeServer, even one
    // that never starts it. A failure of this last stop is ignored.
    ~ServerModeTest() override {
        (void)taskFailure(m_server->stop());
        // Runs the event loop briefly, so events left over from the stop are handled while the
        // server object still exists.
        QTest::qWait(20);
        m_server.reset();
        // The durations are set outside the fixture object, so they go back to their defaults here
        // instead of leaking into the next test.
        setTimerDurations({});
    }

    [[nodiscard]] static SyncServerOptions loopback(quint16 port = 0) {
        SyncServerOptions options;
        // With port 0 the system chooses, and clients learn the real number from m_server->port().
        // Cases that need to know the port beforehand pass one from unusedPort.
        options.port = port;
        options.address = QHostAddress::LocalHost;
        DiscoveryNetwork network = loopbackDiscoveryNetwork();
        // Announcements of the cases go to a port of their own, not to a running application's.
        network.listenPort = network.peerPort = 45470;
        options.network = network;
        return options;
    }
    void makeServer(SyncServerOptions options) {
        // A second call replaces the earlier server: the new one is constructed first, then the
        // old one is destroyed.
        m_server = std::make_unique<SyncServer>(m_db.app(), m_settings, std::move(options));
    }
    [[nodiscard]] std::unique_ptr<TestClient> signedInClient() {
        // The port is read from the server, so it must have been started. The checks here are
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        auto client = std::make_unique<TestClient>(quint16(m_server->port()));
        EXPECT_TRUE(client->isOpen());
        // The counter gives each client its own device id: device-1, then device-2.
        client->hello(QStringLiteral("Caja PC"), QStringLiteral("device-") + QString::number(++m_devices));
        EXPECT_EQ(client->signIn(QStringLiteral("admin"), QStringLiteral("1234"))["success"], true);
        return client;
    }

    // Members are destroyed in reverse order, so the database and the settings outlive the server
    // that was built on them.
    DaoTestDatabase m_db;
    MemorySyncSettings m_settings;
    std::unique_ptr<SyncServer> m_server;
    int m_devices = 0;
};

TEST_F(ServerModeTest, BeforeAnyStartNothingIsListedAndStopPublishesTheStoppedStateQuietly) {
    makeServer(loopback());
    EXPECT_TRUE(m_server->currentClients().isEmpty());
    EXPECT_EQ(m_server->clientsStream(), nullptr);
    EXPECT_EQ(m_server->state(), SyncServerState{});
    // Silent while stopped: nothing to send to and nothing fails.
    m_server->broadcastChange(QStringLiteral("update"), Json::object(), QStringLiteral("p1"), QStringLiteral("product"), 1);
    m_server->broadcastCommittedChanges({});
    m_server->disconnectClient(QStringLiteral("nobody"));

    // The spy is attached just before the stop. One stateChanged is expected even though the state
    // equals the default both before and after.
    QSignalSpy published(m_server.get(), &SyncServer::stateChanged);
    EXPECT_EQ(taskFailure(m_server->stop()), std::nullopt);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(m_server->state(), SyncServerState{});
}

TEST_F(ServerModeTest, TheStateFollowsHellosAndLeavesNotCommands) {
    m_settings.setValue(QStringLiteral("sync_local_server_name"), QStringLiteral("Caja"));
    makeServer(loopback());
    ASSERT_EQ(taskFailure(m_server->start()), std::nullopt);
    EXPECT_TRUE(m_server->state().isRunning);
    EXPECT_TRUE(m_server->state().startTime.has_value());
    ASSERT_NE(m_server->clientsStream(), nullptr);

    std::unique_ptr<TestClient> first = signedInClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->state().clientCount == 1; }, test::loadedWaitMs));
    EXPECT_TRUE(m_server->state().isRunning);
    // A copy taken once the hello has been counted; the commands below are compared against it.
    const SyncServerState afterHello = m_server->state();
    EXPECT_GT(afterHello.bytesReceived, 0);
    EXPECT_EQ(afterHello.totalOperations, 0);

    m_db.addProduct("p1", 10);
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(first->run(Command::custom(QStringLiteral("reserveStock"), QStringLiteral("product"),
                                               QStringLiteral("p1"), Json{{"quantity", 1}}))
                        .success());
    // Two commands have run, yet the published state still equals the copy, byte counts included.
    // The totals catch up only when another client joins: the next check of totalOperations finds
    // 2.
    EXPECT_EQ(m_server->state(), afterHello);

    std::unique_ptr<TestClient> second = signedInClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->state().clientCount == 2; }, test::loadedWaitMs));
    EXPECT_EQ(m_server->state().totalOperations, 2);
    ASSERT_EQ(m_server->currentClients().size(), 2);
    // The listed name is the signed-in account's, not the "Caja PC" that the client gave in its
    // hello.
    EXPECT_EQ(m_server->currentClients().front().name, QStringLiteral("admin"));

    // Destroying the client ends its connection; the server notices through the event loop, hence
    // the wait.
    second.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->state().clientCount == 1; }, test::loadedWaitMs));
}

TEST_F(ServerModeTest, RestartBeginsAgainWithANewStartTimeAndTheNameStoredSince) {
    m_settings.setValue(QStringLiteral("sync_local_server_name"), QStringLiteral("Caja"));
    makeServer(loopback(unusedPort()));
    ASSERT_EQ(taskFailure(m_server->start()), std::nullopt);
    std::unique_ptr<TestClient> client = signedInClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->state().clientCount == 1; }, test::loadedWaitMs));
    // Copied out before the restart, because the state read afterwards holds the new time.
    const QDateTime firstStart = *m_server->state().startTime;

    m_settings.setValue(QStringLiteral("sync_local_server_name"), QStringLiteral("Caja 2"));
    // The new start time must be strictly later, so a few milliseconds have to pass between the
    // two.
    QTest::qWait(5);
    ASSERT_EQ(taskFailure(m_server->restart()), std::nullopt);
    const SyncServerState restarted = m_server->state();
    EXPECT_TRUE(restarted.isRunning);
    EXPECT_GT(*restarted.startTime, firstStart);
    // Nothing carries over from the first run: the client is no longer counted and the totals
    // start from zero.
    EXPECT_EQ(restarted.clientCount, 0);
    EXPECT_EQ(restarted.bytesReceived, 0);
    EXPECT_EQ(restarted.bytesSent, 0);
    EXPECT_EQ(restarted.totalOperations, 0);
    EXPECT_TRUE(client->waitClosed());

    // The status page is served over HTTP on the sync port. Its name shows that the restart read
    // the setting again, as "Caja 2" was stored while the server was running.
    QNetworkAccessManager http;
    QNetworkReply* reply =
        http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/status").arg(m_server->port()))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, test::loadedWaitMs));
    EXPECT_EQ(Json::parse(reply->readAll().toStdString())["name"], "Caja 2");
    reply->deleteLater();
}

TEST_F(ServerModeTest, AfterStopNothingListensOrIsSentAndUnknownIdsAreIgnored) {
    makeServer(loopback(unusedPort()));
    ASSERT_EQ(taskFailure(m_server->start()), std::nullopt);
    // Kept now so that the port can be probed after the stop.
    const quint16 port = quint16(m_server->port());
    std::unique_ptr<TestClient> client = signedInClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->state().clientCount == 1; }, test::loadedWaitMs));
    m_server->disconnectClient(QStringLiteral("not-a-connection"));
    EXPECT_EQ(m_server->currentClients().size(), 1);
    EXPECT_TRUE(client->isOpen());

    // Created after the start, so it counts only the change that the stop makes when the stream
    // goes back to null.
    QSignalSpy streams(m_server.get(), &SyncServer::clientsStreamChanged);
    ASSERT_EQ(taskFailure(m_server->stop()), std::nullopt);
    EXPECT_EQ(streams.count(), 1);
    EXPECT_EQ(m_server->state(), SyncServerState{});
    EXPECT_EQ(m_server->clientsStream(), nullptr);
    EXPECT_TRUE(m_server->currentClients().isEmpty());
    EXPECT_TRUE(client->waitClosed());
    EXPECT_FALSE(portAccepts(port));
    // Both broadcasts are silent now.
    m_server->broadcastChange(QStringLiteral("update"), Json::object(), QStringLiteral("p1"), QStringLiteral("product"), 1);
    m_server->broadcastCommittedChanges({});
}

TEST_F(ServerModeTest, AStartThatCannotBindFailsAndLeavesNothingListening) {
    struct Case {
        const char* name;
        bool takeTcp;
    } cases[] = {{"sync port taken", true}, {"announcement port taken", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sockets live for one round of the loop, so the taken port stays taken during the
        // start and is released before the next case.
        QTcpServer tcp;
        QUdpSocket udp;
        SyncServerOptions options = loopback(unusedPort());
        if (c.takeTcp) {
            ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, options.port));
        } else {
            // Bound without sharing, the announcement's own bind of the port fails.
            ASSERT_TRUE(udp.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
            options.network->listenPort = udp.localPort();
        }
        const quint16 port = options.port;
        makeServer(options);
        QSignalSpy published(m_server.get(), &SyncServer::stateChanged);
        const std::optional<QString> failure = taskFailure(m_server->start());
        ASSERT_TRUE(failure.has_value());
        if (c.takeTcp) {
            EXPECT_TRUE(failure->contains(QStringLiteral("Could not listen on port"))) << failure->toStdString();
        }
        // A failed start publishes nothing, so a listener never sees a running state that is then
        // taken back.
        EXPECT_EQ(published.count(), 0);
        EXPECT_FALSE(m_server->state().isRunning);
        EXPECT_EQ(m_server->clientsStream(), nullptr);
        // Probed only when the announcement port was taken: in the other case the test's own tcp
        // socket listens on this port and would accept the connection.
        if (!c.takeTcp) {
            EXPECT_FALSE(portAccepts(port));
        }
    }
}

TEST_F(ServerModeTest, AProductEditedOnTheServerPcReachesASignedInClient) {
    m_db.addProduct("p1", 4);
    makeServer(loopback());
    SignedInUserHolder users;
    users.signIn({"admin", "admin", UserRole::admin});
    AuditService audit{m_db.app(), users};
    OperationModeHolder mode;
    mode.setMode(SyncOperationMode::server);
    SyncInterceptor interceptor{m_db.app(), audit, mode};
    // This link carries a repository write to the clients: the repository writes through the
    // interceptor, which hands the change to the server.
    interceptor.setChangeBroadcaster(m_server.get());
    LocalProductRepository products{m_db.app(), interceptor};
    ASSERT_EQ(taskFailure(m_server->start()), std::nullopt);
    std::unique_ptr<TestClient> client = signedInClient();

    std::optional<Product> product = QCoro::waitFor(readProduct(products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    product->name = QStringLiteral("Café con leche");
    ASSERT_TRUE(QCoro::waitFor(productUpdated(products, *product)));
    std::optional<SyncMessageV2> event;
    // Reads until no frame comes within the wait, passing over other kinds of frame and keeping
    // the last product event.
    while (std::optional<SyncMessageV2> frame = client->next(500))
        if (frame->type() == SyncMessageV2Type::changeEvent && frame->entityType() == QStringLiteral("product"))
            event = frame;
    ASSERT_TRUE(event);
    EXPECT_EQ(event->payload()->at("data").at("name"), "Café con leche");
}

} // namespace
} // namespace brixo::test
