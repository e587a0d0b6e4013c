/*
 * Checks what the server answers at each stage of a connection: before hello, after hello but
 * before sign-in, and on frames it cannot read. Refusals here are error frames and leave the link
 * open, so a test goes on with the same client and often ends with a ping to show that it is still
 * served.
 */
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
    // The second hello brings another client id, name and device; silence and the unchanged
    // connection id show that it had no effect.
    client->send(SyncMessageV2::hello("client_1", QStringLiteral("Otro"), "other"));
    EXPECT_TRUE(client->quietFor(150));
    ASSERT_EQ(m_server->clientCount(), 1);
    EXPECT_EQ(m_server->currentClients().front().connectionId, id);
    EXPECT_EQ(m_server->currentClients().front().address, "127.0.0.1");
}

TEST_F(HandshakeTest, BeforeSignInOnlyPingIsServed) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    const qint64 settings = m_db.count("app_settings");
    const SyncMessageV2 gated[] = {
        SyncMessageV2::snapshotRequest(),
        SyncMessageV2::deltaRequest(0),
        SyncMessageV2::command(
            Command::custom("setSetting", "appSetting", std::nullopt, Json{{"key", "k"}, {"value", "v"}})),
        SyncMessageV2::watchQueryRequest("q_1", "products.all"),
        SyncMessageV2::commandResult(CommandResult::ok("cmd_x")),
    };
    // Each frame is answered before the next is sent, so every error belongs to the type named in
    // the trace.
    for (const SyncMessageV2& frame : gated) {
        SCOPED_TRACE(toName(frame.type()).toStdString());
        client->send(frame);
        EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Authentication required");
    }
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
    // The setSetting command among the frames would have added a row here.
    EXPECT_EQ(m_db.count("app_settings"), settings);
    EXPECT_EQ(m_server->totalOperations(), 0);
}

TEST_F(HandshakeTest, AnUnreadableFrameIsAnsweredAndTheLinkStays) {
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    // The length is given, so the bytes are not read as a C string.
    client->socket().sendBinaryMessage(QByteArray("\x01\x02", 2));
    EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Binary frames are not supported");
    // Three ways to fail: text that is not JSON, JSON that is not an object, and a well-formed
    // object of an unknown type. Only the presence of an error text is checked, not its wording.
    for (const char* text :
         {"not json", "[1,2]", R"({"id":"m","type":"nope","timestamp":"2024-05-01T10:00:00"})"}) {
        SCOPED_TRACE(text);
        client->sendText(QString::fromUtf8(text));
        const SyncMessageV2 error = client->expect(SyncMessageV2Type::error);
        EXPECT_FALSE(error.errorMessage().value_or(QString()).isEmpty());
    }
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
    EXPECT_TRUE(client->isOpen());
}

} // namespace
} // namespace brixo::test
