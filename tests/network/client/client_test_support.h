#pragma once

#include "core/exceptions/dao_errors.h"
#include "core/services/timer_durations.h"
#include "network/models/sync_message_v2.h"

#include <QCoroTask>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <vector>

namespace brixo::test {

[[nodiscard]] QString urlOf(quint16 port);
// Client timers a hundred times shorter, the reconnections shorter still.
[[nodiscard]] TimerDurations clientDurations();
// A port on 127.0.0.1 that nothing listens on.
[[nodiscard]] quint16 closedPort();

// The text of the failure of a task, empty when it succeeds. QCoro::waitFor would wait for ever on a task
// that throws, so the failure is caught inside.
template <class T> QCoro::Task<> catchFailure(QCoro::Task<T> task, QString& failure) {
    try {
        co_await std::move(task);
    } catch (const TextFormError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
}

template <class T> QString failureOf(QCoro::Task<T> task) {
    QString failure;
    QCoro::waitFor(catchFailure(std::move(task), failure));
    return failure;
}

// A WebSocket server on 127.0.0.1 that answers as the script says: by default helloAck to hello and pong
// to ping. It keeps every frame it receives, and sends the test's frames to its clients.
class ScriptedServer {
public:
    using Script = std::function<void(QWebSocket& socket, const SyncMessageV2& frame)>;

    explicit ScriptedServer(Script script = answerHelloAndPing);

    static void answerHelloAndPing(QWebSocket& socket, const SyncMessageV2& frame);

    [[nodiscard]] QString url() const { return urlOf(m_port); }
    [[nodiscard]] quint16 port() const { return m_port; }
    // Closes every socket and stops listening, or listens again on the same port.
    void goAway();
    bool comeBack();
    // To every open socket.
    void send(const SyncMessageV2& frame);
    // The received frames of the type.
    [[nodiscard]] std::vector<SyncMessageV2> framesOf(SyncMessageV2Type type) const;

    std::vector<SyncMessageV2> frames;

private:
    void accept();

    Script m_script;
    QWebSocketServer m_server{QStringLiteral("scripted"), QWebSocketServer::NonSecureMode};
    quint16 m_port = 0;
    std::vector<QWebSocket*> m_sockets;
};

} // namespace brixo::test
