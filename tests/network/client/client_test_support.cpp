/*
 * Gives the client tests short timers, loopback ports and a WebSocket server that a script drives.
 * Each connection passes through accept(), which hooks the socket's text messages; a message is
 * parsed, stored in frames and then handed to the script, which can answer on the same socket.
 * goAway() and comeBack() stage an outage around the port taken in the constructor. Connections
 * and messages arrive as Qt signals, so the test must keep an event loop running for anything to
 * happen.
 */
#include "client_test_support.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace brixo::test {

QString urlOf(quint16 port) {
    return QStringLiteral("ws://127.0.0.1:%1/ws").arg(port);
}

// Works on a copy of timerDurations(), so a timer not named here keeps the value in force at the
// call.
TimerDurations clientDurations() {
    TimerDurations durations = timerDurations();
    durations.syncClientReachability = std::chrono::milliseconds(300);
    durations.syncClientOpen = std::chrono::milliseconds(500);
    durations.syncClientHelloAck = std::chrono::seconds(2);
    // An hour is longer than a test runs, so this timer does not fire by itself.
    durations.syncClientPing = std::chrono::hours(1);
    durations.syncClientPong = std::chrono::milliseconds(50);
    durations.syncClientReconnectFirst = std::chrono::milliseconds(10);
    durations.syncClientReconnectMax = std::chrono::milliseconds(300);
    durations.syncClientSignIn = std::chrono::milliseconds(150);
    return durations;
}

// The system picks the port, and the local server gives it up when it is destroyed on return.
quint16 closedPort() {
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return server.serverPort();
}

ScriptedServer::ScriptedServer(Script script)
    : m_script(std::move(script)) {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    m_port = m_server.serverPort();
    QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] { accept(); });
}

void ScriptedServer::answerHelloAndPing(QWebSocket& socket, const SyncMessageV2& frame) {
    if (frame.type() == SyncMessageV2Type::hello)
        socket.sendTextMessage(SyncMessageV2::helloAck(QStringLiteral("conn_1")).encode());
    if (frame.type() == SyncMessageV2Type::ping)
        socket.sendTextMessage(SyncMessageV2::pong().encode());
}

// The listener closes first, so a client that retries at once is refused. abort() drops the link
// without a closing handshake, and the sockets stay in m_sockets, which is why send() checks their
// state.
void ScriptedServer::goAway() {
    m_server.close();
    for (QWebSocket* socket : m_sockets)
        socket->abort();
}

bool ScriptedServer::comeBack() {
    return m_server.listen(QHostAddress::LocalHost, m_port);
}

void ScriptedServer::send(const SyncMessageV2& frame) {
    const QString text = frame.encode();
    for (QWebSocket* socket : m_sockets)
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(text);
}

std::vector<SyncMessageV2> ScriptedServer::framesOf(SyncMessageV2Type type) const {
    std::vector<SyncMessageV2> found;
    for (const SyncMessageV2& frame : frames)
        if (frame.type() == type)
            found.push_back(frame);
    return found;
}

void ScriptedServer::accept() {
    // One newConnection signal can stand for several waiting connections, so the queue is emptied
    // until it yields null.
    while (QWebSocket* socket = m_server.nextPendingConnection()) {
        m_sockets.push_back(socket);
        QObject::connect(
            socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
                const SyncMessageV2 frame = SyncMessageV2::fromJson(Json::parse(text.toStdString()));
                // Stored before the script runs, so a script that reads frames finds the current
                // one too.
                frames.push_back(frame);
                m_script(*socket, frame);
            });
    }
}

} // namespace brixo::test
