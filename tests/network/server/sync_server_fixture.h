#pragma once

#include "data/daos/dao_test_database.h"
#include "data/enums/brixo_modules.h"
#include "data/enums/user_role.h"
#include "network/models/sync_message_v2.h"
#include "network/server/web_socket_server.h"
#include "signal_waits.h"

#include <QWebSocket>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brixo::test {

// A client of the sync server on 127.0.0.1 that keeps every frame it receives.
class TestClient {
public:
    explicit TestClient(quint16 port, const QString& path = QStringLiteral("/ws"));

    [[nodiscard]] bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    [[nodiscard]] QWebSocket& socket() { return m_socket; }
    void send(const SyncMessageV2& message);
    void sendText(const QString& text);

    // A frame arrived and was not taken yet.
    [[nodiscard]] bool hasFrame() const { return !m_frames.empty(); }
    // The next frame, or none after the wait.
    [[nodiscard]] std::optional<SyncMessageV2> next(int waitMs = loadedWaitMs);
    // Fails the test unless the next frame has the type; returns it.
    SyncMessageV2 expect(SyncMessageV2Type type);
    // No frame arrives within the wait.
    [[nodiscard]] bool quietFor(int waitMs);
    [[nodiscard]] bool waitClosed(int waitMs = loadedWaitMs);

    // Sends hello and returns the helloAck's connection id.
    QString hello(const std::optional<QString>& clientName = std::nullopt,
                  const QString& deviceId = QStringLiteral("device"));
    // Sends the sign-in and returns the authResponse's payload.
    Json signIn(const QString& username, const QString& password);
    // Sends the command and returns its result, skipping the frames before it.
    CommandResult run(const Command& command);

private:
    QWebSocket m_socket;
    std::deque<SyncMessageV2> m_frames;
};

// A started sync server over a real database file, listening on 127.0.0.1 with a free port, its timers
// shortened and its clocks movable.
class SyncServerTest : public testing::Test {
protected:
    static constexpr qint64 smallFrameLimit = 64 * 1024;

    // maxFrameBytes: the largest frame of a signed-in connection.
    explicit SyncServerTest(qint64 maxFrameBytes = smallFrameLimit);
    ~SyncServerTest() override;

    void addUser(const QString& id, const QString& name, const QString& password, UserRole role,
                 const std::vector<BrixoModules>& modules);
    [[nodiscard]] std::unique_ptr<TestClient> connectClient();
    // Connected, said hello and signed in.
    [[nodiscard]] std::unique_ptr<TestClient> signedIn(const QString& username, const QString& password);
    [[nodiscard]] quint16 port() const { return m_server->port(); }
    // Time passes for the server: both its clocks move.
    void advance(qint64 seconds) {
        m_shiftSeconds += seconds;
        m_steadyShift += std::chrono::seconds(seconds);
    }
    // Somebody sets the PC's clock: only the time of day moves.
    void setClock(qint64 seconds) { m_shiftSeconds += seconds; }
    // A new server over the same database, as after the PC started again.
    void restart();
    // For the connections accepted from then on.
    static void setSignInWait(std::chrono::milliseconds wait);

    DaoTestDatabase m_db;
    qint64 m_shiftSeconds = 0;
    std::chrono::steady_clock::duration m_steadyShift{};
    WebSocketServerOptions m_options;
    std::unique_ptr<WebSocketServer> m_server;
};

} // namespace brixo::test
