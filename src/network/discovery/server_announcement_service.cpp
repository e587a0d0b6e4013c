/*
 * Makes a server findable over UDP: a timer sends the announcement to all targets, and receive()
 * answers discover requests in between. One socket sends from a port the system picks, the other
 * listens on the discovery port. start() binds both before the service counts as running and
 * stop() closes both, so the two pointers are null whenever it is stopped. Outgoing datagrams go
 * through routed() and sendTo(), where a failed write is logged and the remaining targets are
 * still tried.
 */
#include "network/discovery/server_announcement_service.h"

#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "network/discovery/discovery_protocol.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("announcement");

// Announcements stay on the PC's own network segment.
void limitToOneHop(QUdpSocket& socket) {
    const int ttl = 1;
    // With a TTL of 1 the first router drops the packet. The result is ignored on purpose of
    // continuing: a socket without the limit can still announce.
    if (socket.socketDescriptor() >= 0)
        (void)::setsockopt(static_cast<int>(socket.socketDescriptor()), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
}

// The unique_ptr deletes the socket when the bind fails; after release() the parent owns it. The
// share flags let a searching socket on the same PC bind the same port.
QUdpSocket* bound(QObject* parent, quint16 port) {
    auto socket = std::make_unique<QUdpSocket>(parent);
    if (!socket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        throw std::runtime_error(socket->errorString().toStdString());
    limitToOneHop(*socket);
    return socket.release();
}

} // namespace

ServerAnnouncementService::ServerAnnouncementService(DiscoveryNetwork network, std::function<qint64()> clock,
                                                     QObject* parent)
    : QObject(parent)
    , m_network(std::move(network))
    , m_clock(std::move(clock)) {
    connect(&m_timer, &QTimer::timeout, this, &ServerAnnouncementService::announce);
}

ServerAnnouncementService::~ServerAnnouncementService() {
    stop();
}

void ServerAnnouncementService::start(const std::optional<QString>& serverName, int syncPort) {
    if (m_running)
        return;
    m_port = syncPort;
    m_name = serverName.value_or(QString::fromLatin1(defaultName));
    try {
        m_sendSocket = bound(this, 0);
        m_listenSocket = bound(this, m_network.listenPort);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Server announcement could not bind: ") +
                             QString::fromUtf8(error.what()),
                         logTag);
        // stop() would return at once here, since m_running is not set yet. If the listening port
        // cannot be bound, the send socket is already open and has to be closed.
        closeSockets();
        throw;
    }
    connect(m_listenSocket, &QUdpSocket::readyRead, this, &ServerAnnouncementService::receive);
    m_running = true;
    m_timer.start(timerDurations().discoveryAnnounce);
    // The timer fires only after a full interval, so the first announcement is sent by hand.
    announce();
    AppLogger::info(
        QStringLiteral("✅ Server announcement service started (broadcast port %1, server port %2, "
                       "name %3)")
            .arg(m_network.peerPort)
            .arg(m_port)
            .arg(m_name),
        logTag);
}

void ServerAnnouncementService::stop() {
    if (!m_running)
        return;
    m_timer.stop();
    closeSockets();
    m_running = false;
    AppLogger::info(QStringLiteral("Server announcement service stopped"), logTag);
}

void ServerAnnouncementService::closeSockets() {
    // Pointers to the members, so that they can be set to null, which announce() and receive()
    // test for. deleteLater() lets a socket finish a signal it may be emitting at this moment.
    for (QUdpSocket** socket : {&m_sendSocket, &m_listenSocket}) {
        if (!*socket)
            continue;
        (*socket)->close();
        (*socket)->deleteLater();
        *socket = nullptr;
    }
}

// Built anew for each round or answer, so the timestamp is that of the sending.
QByteArray ServerAnnouncementService::datagram() const {
    return announcementDatagram(m_name, m_port, m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch());
}

void ServerAnnouncementService::announce() {
    if (!m_sendSocket)
        return;
    const QByteArray bytes = datagram();
    for (const QHostAddress& target : m_network.datagramTargets())
        sendTo(bytes, m_network.routed(target, m_network.peerPort));
}

// Needs an open send socket; both callers check that before they get here.
void ServerAnnouncementService::sendTo(const QByteArray& bytes, const NetworkEndpoint& target) {
    if (m_sendSocket->writeDatagram(bytes, target.address, target.port) < 0) {
        AppLogger::warning(QStringLiteral("❌ Error sending to %1: %2")
                               .arg(target.address.toString(), m_sendSocket->errorString()),
                           logTag);
        return;
    }
    AppLogger::debug(
        QStringLiteral("📢 Announcement sent to %1:%2").arg(target.address.toString()).arg(target.port),
        logTag);
}

void ServerAnnouncementService::receive() {
    // Reads until the queue is empty, because readyRead is not emitted again for datagrams left
    // waiting.
    while (m_listenSocket && m_listenSocket->hasPendingDatagrams()) {
        const QNetworkDatagram request = m_listenSocket->receiveDatagram();
        if (!request.isValid() || !isDiscoverRequest(request.data()))
            continue;
        const QHostAddress sender(request.senderAddress().toIPv4Address());
        AppLogger::debug(
            QStringLiteral("📥 DISCOVER from %1:%2").arg(sender.toString()).arg(request.senderPort()), logTag);
        if (!m_sendSocket)
            continue;
        // The searching PC listens on the port its request left from, or on the discovery port when it
        // asked from another socket.
        const QByteArray answer = datagram();
        sendTo(answer, m_network.routed(sender, request.senderPort()));
        // With the default ports, a request from port 45454 gets one answer, and one from port
        // 50000 gets two: to 50000 and to 45454.
        if (request.senderPort() != m_network.peerPort)
            sendTo(answer, m_network.routed(sender, m_network.peerPort));
    }
}

} // namespace brixo
