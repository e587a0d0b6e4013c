/*
 * Accepts loopback connections, collects each socket's bytes until a request head is complete, and
 * answers by path. Control passes from accept() to read(), which records the request and picks its
 * response, then to answer(), at once or after a delay, and on to writeBody(). Unfinished input
 * and withheld output are kept per socket and dropped when it disconnects. Signals and timers
 * drive it all, so the thread needs a running event loop.
 */
#include "local_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

constexpr qint64 slice = 1 << 20;

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// Writes a large body a slice at a time, as the socket drains, rather than buffering all of it at once.
void writeBody(QTcpSocket* socket, QByteArray body, std::function<void()> done) {
    auto offset = std::make_shared<qint64>(0);
    auto pump = std::make_shared<std::function<void()>>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *pump = [socket, body, offset, done, connection] {
        // Tops the socket's buffer up to about four slices, then waits for bytesWritten. A body of
        // 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        while (*offset < body.size() && socket->bytesToWrite() < 4 * slice) {
            const qint64 length = std::min(slice, body.size() - *offset);
            socket->write(body.constData() + *offset, length);
            *offset += length;
        }
        // Done only once the socket's own buffer is empty too. For an empty body the head is still
        // queued at first, so a later bytesWritten gets here.
        if (*offset >= body.size() && socket->bytesToWrite() == 0) {
            QObject::disconnect(*connection);
            done();
        }
    };
    *connection = QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [pump] { (*pump)(); });
    (*pump)();
}

} // namespace

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent) {
    // Port 0 lets the system pick a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalHttpServer::serve(const QString& path, Response response) {
    m_responses.insert(path, std::move(response));
}

void LocalHttpServer::releaseHeld() {
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        writeBody(it.key(), it.value(), [] {});
    m_held.clear();
}

void LocalHttpServer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Makes the socket a child of this object, which is how close() finds it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            m_held.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::read(QTcpSocket* socket) {
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    qsizetype headEnd = 0;
    // A head can arrive in pieces, and one read can bring several; an incomplete one waits in
    // m_pending.
    while ((headEnd = pending.indexOf("\r\n\r\n")) >= 0) {
        const QByteArray requestHead = pending.left(headEnd);
        const QByteArray requestLine = pending.left(pending.indexOf("\r\n"));
        pending.remove(0, headEnd + 4);
        const QList<QByteArray> words = requestLine.split(' ');
        // "GET /a?b=1 HTTP/1.1" gives "/a?b=1": the query is part of the key. A line without a
        // second word gives an empty path.
        const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        m_requests << path;
        m_heads << requestHead;
        const auto served = m_responses.constFind(path);
        const Response response = served != m_responses.constEnd() ? *served : m_fallback(path);
        m_mostInFlight = std::max(m_mostInFlight, ++m_inFlight);
        if (response.delayMs <= 0) {
            --m_inFlight;
            answer(socket, response);
            continue;
        }
        // With the socket as context, the callback is dropped if the socket is deleted during the
        // delay.
        QTimer::singleShot(response.delayMs, socket, [this, socket, response] {
            --m_inFlight;
            answer(socket, response);
        });
    }
}

void LocalHttpServer::close() {
    m_server.close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

void LocalHttpServer::answer(QTcpSocket* socket, const Response& response) {
    if (!response.answer)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Announces the full size even when less is sent: with 100 bytes and bodyBytesSent 40, the
    // client is told 100 and gets 40.
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    else
        head += "Connection: close\r\n";
    socket->write(head + "\r\n");
    const QByteArray body =
        response.bodyBytesSent < 0 ? response.body : response.body.left(response.bodyBytesSent);
    const bool closeAfter = !response.announceLength || response.end == Response::End::Drop;
    const bool hold = response.end == Response::End::Hold;
    // Keeps the unsent rest, 60 bytes in that example, for releaseHeld(); the connection stays
    // open for it.
    if (hold)
        m_held.insert(socket, response.body.mid(body.size()));
    writeBody(socket, body, [socket, closeAfter, hold] {
        if (closeAfter && !hold)
            socket->disconnectFromHost();
    });
}
