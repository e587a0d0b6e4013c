/*
 * Follows connections from hello to their end: dropped when idle, kicked by the server, left by
 * the client, or closed by stopping the server. Each test drives the server from both sides, with
 * frames from a TestClient and direct calls on m_server, and waits for the socket to close before
 * it reads the client count. A server can be started again after stop(), but not while it runs.
 */
#include "sync_server_fixture.h"

#include "core/exceptions/dao_errors.h"

#include <QSignalSpy>
#include <QTest>

namespace brixo::test {
namespace {

using ConnectionsTest = SyncServerTest;

TEST_F(ConnectionsTest, AnIdleConnectionIsDroppedAtSixMinutesNotBefore) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    // 5 * 60 + 59 is 359 seconds, one short of the limit; the later advance(1) reaches 360. The
    // wait in between lets a close that came too early arrive.
    advance(5 * 60 + 59);
    QTest::qWait(100);
    EXPECT_EQ(m_server->clientCount(), 1);
    EXPECT_TRUE(client->isOpen());

    advance(1);
    EXPECT_TRUE(client->waitClosed());
    EXPECT_EQ(m_server->clientCount(), 0);
}

TEST_F(ConnectionsTest, APongWithoutAPingLeavesTheLatencyUnset) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    client->send(SyncMessageV2::pong());
    // Frames of one connection arrive in order, so the answer to this ping shows that the stray
    // pong has been handled.
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
    EXPECT_FALSE(m_server->currentClients().front().latencyMs);
}

TEST_F(ConnectionsTest, AKickAndAClientsDisconnectBothEndTheSocket) {
    QSignalSpy gone(m_server.get(), &WebSocketServer::clientDisconnected);
    std::unique_ptr<TestClient> kicked = connectClient();
    const QString kickedId = kicked->hello();
    std::unique_ptr<TestClient> leaving = connectClient();
    const QString leavingId = leaving->hello();

    m_server->disconnectClient(kickedId);
    kicked->expect(SyncMessageV2Type::disconnect);
    EXPECT_TRUE(kicked->waitClosed());

    leaving->send(SyncMessageV2::disconnect());
    EXPECT_TRUE(leaving->waitClosed());
    EXPECT_EQ(m_server->clientCount(), 0);
    // The kicked client is seen closed before the other one leaves, which fixes the order of the
    // two signals.
    ASSERT_EQ(gone.count(), 2);
    EXPECT_EQ(gone.at(0).at(0).toString(), kickedId);
    EXPECT_EQ(gone.at(1).at(0).toString(), leavingId);
}

TEST_F(ConnectionsTest, StopAndStartKeepTheDeviceNamesAndStartTheCountersAgain) {
    {
        std::unique_ptr<TestClient> client = connectClient();
        client->hello(QStringLiteral("Barra"), "dev-b");
        client->send(SyncMessageV2::ping());
        client->expect(SyncMessageV2Type::pong);
        EXPECT_GT(m_server->charactersReceived(), 0);
        EXPECT_GT(m_server->charactersSent(), 0);
        m_server->stop();
        EXPECT_TRUE(client->waitClosed());
    }
    EXPECT_FALSE(m_server->isRunning());
    EXPECT_FALSE(m_server->startTime());
    m_server->start();
    EXPECT_THROW(m_server->start(), StateError);
    EXPECT_EQ(m_server->charactersReceived(), 0);
    EXPECT_EQ(m_server->charactersSent(), 0);

    std::unique_ptr<TestClient> back = connectClient();
    // Sends the same device id without a name, so "Barra" can only come from what the server kept
    // across the restart.
    back->hello(std::nullopt, "dev-b");
    EXPECT_EQ(m_server->currentClients().front().name, "Barra");
}

TEST_F(ConnectionsTest, ASecondServerCannotTakeTheSamePort) {
    WebSocketServerOptions options;
    options.port = port();
    options.address = QHostAddress::LocalHost;
    WebSocketServer second(m_db.app(), options);
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_FALSE(second.isRunning());
}

} // namespace
} // namespace brixo::test
