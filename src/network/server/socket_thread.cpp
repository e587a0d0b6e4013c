#include "network/server/socket_thread.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

namespace brixo {

SocketThread::SocketThread(std::unique_ptr<QWebSocket> socket, QTcpSocket* transport)
    : m_socket(socket.release()) {
    if (!transport)
        return;
    // A command's answer follows its change events at once: without this the answer waits for the
    // till's delayed acknowledgement of the events (tens of milliseconds on every payment).
    transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The upgrade leaves the TCP socket with the listener; as the socket's child it moves along and is
    // deleted with it.
    transport->setParent(m_socket);
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("sync socket"));
    m_thread->start();
    m_socket->moveToThread(m_thread.get());
    // A notifier that was enabled when it moved reports itself enabled yet is not watched by its new
    // thread (Qt 6.4): armed again there, the frames already waiting in the kernel are read.
    QMetaObject::invokeMethod(
        transport,
        [transport] {
            for (QSocketNotifier* notifier : transport->findChildren<QSocketNotifier*>())
                if (notifier->isEnabled()) {
                    notifier->setEnabled(false);
                    notifier->setEnabled(true);
                }
        },
        Qt::QueuedConnection);
}

SocketThread::~SocketThread() {
    // A deferred delete is still delivered while the thread ends, unlike a queued call.
    m_socket->deleteLater();
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
}

void SocketThread::sendText(QString text, qint64 utf8Bytes, QObject* receiver,
                            std::function<void()> onFailure) {
    QWebSocket* socket = m_socket;
    QMetaObject::invokeMethod(
        socket,
        [socket, text = std::move(text), utf8Bytes, receiver, onFailure = std::move(onFailure)]() mutable {
            const bool sent = socket->state() == QAbstractSocket::ConnectedState &&
                              socket->sendTextMessage(text) == utf8Bytes;
            // The text may be a snapshot table: it is freed here, not on the server's thread.
            text = QString();
            if (!sent && receiver && onFailure)
                QMetaObject::invokeMethod(receiver, std::move(onFailure), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SocketThread::setIncomingLimit(qint64 bytes) {
    QWebSocket* socket = m_socket;
    QMetaObject::invokeMethod(
        socket,
        [socket, bytes] {
            socket->setMaxAllowedIncomingFrameSize(quint64(bytes));
            socket->setMaxAllowedIncomingMessageSize(quint64(bytes));
        },
        Qt::QueuedConnection);
}

void SocketThread::close() {
    QWebSocket* socket = m_socket;
    QMetaObject::invokeMethod(
        socket, [socket] { socket->close(); }, Qt::QueuedConnection);
}

} // namespace brixo
