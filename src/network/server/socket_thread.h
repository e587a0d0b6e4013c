#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QTcpSocket;
class QThread;
class QWebSocket;

namespace brixo {

// A connection's socket on a thread of its own: a snapshot frame of hundreds of megabytes is converted and
// copied into the socket there, while the server's thread goes on answering the other connections. Frames
// leave in the order they were given. The receivers given to sendText outlive it.
class SocketThread {
public:
    // transport is the TCP socket under socket, which goes along to the thread (held by socket from then
    // on); without it the socket stays on the calling thread.
    SocketThread(std::unique_ptr<QWebSocket> socket, QTcpSocket* transport);
    // Deletes the socket on its own thread and waits for that thread to end.
    ~SocketThread();
    SocketThread(const SocketThread&) = delete;
    SocketThread& operator=(const SocketThread&) = delete;

    // For signal connections and for reading what the socket no longer changes (its close code and reason
    // once it is disconnected); every other call goes through the methods below.
    [[nodiscard]] QWebSocket* socket() const { return m_socket; }

    // onFailure runs on receiver's thread when the socket was not connected or took fewer bytes than
    // utf8Bytes.
    void sendText(QString text, qint64 utf8Bytes, QObject* receiver = nullptr,
                  std::function<void()> onFailure = {});
    // The largest frame and message the socket takes from then on; a larger one closes it with code 1009.
    void setIncomingLimit(qint64 bytes);
    void close();

private:
    std::unique_ptr<QThread> m_thread; // none when the socket stayed
    QWebSocket* m_socket = nullptr;
};

} // namespace brixo
