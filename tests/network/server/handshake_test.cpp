#include "sync_server_fixture.h"

#include <QTest>

namespace brixo::test {
namespace {

using HandshakeTest = SyncServerTest;

TEST_F(HandshakeTest, AFrameBeforeHelloIsAnsweredAndASecondHelloIsIgnored) {
    std::unique_ptr<TestClient> client = connectClient();
    client->send(SyncMessageV2::ping());
    EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Hello required");
    EXPECT_TRUE(client->isOpen());
    EXPECT_EQ(m_server->clientCount(), 0);

    const QString id = client->hello();
    EXPECT_TRUE(id.startsWith("conn_")) << id.toStdString();
    client->send(SyncMessageV2::hello("client_1", QStringLiteral("Otro"), "other"));
    EXPECT_TRUE(client->quietFor(150));
    ASSERT_EQ(m_server->clientCount(), 1);
    EXPECT_EQ(m_server->currentClients().front().connectionId, id);
    EXPECT_EQ(m_server->currentClients().front().address, "127.0.0.1");
}

TEST_F(HandshakeTest, TheTwentyFirstHelloIsRefusedUntilAClientLeaves) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < WebSocketServer::maxClients; ++i) {
        clients.push_back(connectClient());
        clients.back()->hello();
    }
    std::unique_ptr<TestClient> refused = connectClient();
    refused->send(SyncMessageV2::hello("client_21", std::nullopt, "d21"));
    EXPECT_EQ(refused->expect(SyncMessageV2Type::error).errorMessage(), "Server full: max 20 clients reached");
    EXPECT_TRUE(refused->waitClosed());
    EXPECT_EQ(m_server->clientCount(), 20);

    clients.front()->socket().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->clientCount() == 19; }, 5000));
    std::unique_ptr<TestClient> accepted = connectClient();
    EXPECT_FALSE(accepted->hello().isEmpty());
    EXPECT_EQ(m_server->clientCount(), 20);
}

TEST_F(HandshakeTest, BeforeSignInOnlyPingIsServed) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    const qint64 settings = m_db.count("app_settings");
    const SyncMessageV2 gated[] = {
        SyncMessageV2::snapshotRequest(),
        SyncMessageV2::deltaRequest(0),
        SyncMessageV2::command(Command::custom("setSetting", "appSetting", std::nullopt, Json{{"key", "k"}, {"value", "v"}})),
        SyncMessageV2::watchQueryRequest("q_1", "products.all"),
        SyncMessageV2::commandResult(CommandResult::ok("cmd_x")),
    };
    for (const SyncMessageV2& frame : gated) {
        SCOPED_TRACE(toName(frame.type()).toStdString());
        client->send(frame);
        EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Authentication required");
    }
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
    EXPECT_EQ(m_db.count("app_settings"), settings);
    EXPECT_EQ(m_server->totalOperations(), 0);
}

TEST_F(HandshakeTest, AnUnreadableFrameIsAnsweredAndTheLinkStays) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    client->socket().sendBinaryMessage(QByteArray("\x01\x02", 2));
    EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Binary frames are not supported");
    for (const char* text : {"not json", "[1,2]", R"({"id":"m","type":"nope","timestamp":"2024-05-01T10:00:00"})"}) {
        SCOPED_TRACE(text);
        client->sendText(QString::fromUtf8(text));
        const SyncMessageV2 error = client->expect(SyncMessageV2Type::error);
        EXPECT_FALSE(error.errorMessage().value_or(QString()).isEmpty());
    }
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
    EXPECT_TRUE(client->isOpen());
}

TEST_F(HandshakeTest, ASocketThatSaysNoHelloIsClosedAfterTheWait) {
    std::unique_ptr<TestClient> silent = connectClient();
    std::unique_ptr<TestClient> greeted = connectClient();
    greeted->hello();
    EXPECT_TRUE(silent->waitClosed(3000));
    EXPECT_TRUE(greeted->isOpen());
}

TEST_F(HandshakeTest, AFrameAboveTheLimitClosesItsConnectionWithTooMuchData) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    client->sendText(QString(64 * 1024 + 1, QLatin1Char('x')));
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_server->clientCount() == 0; }, 5000));
}

} // namespace
} // namespace brixo::test
