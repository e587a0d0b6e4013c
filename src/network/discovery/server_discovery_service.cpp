/*
 * Keeps a list of servers fed from two sources, UDP announcements and a TCP scan. Timers repeat
 * the discover request, start scans and drop entries that have not been heard from lately. Both
 * sources file servers in m_entries under address and port and then call publish(), after which
 * listeners fetch the list again. An announcement overwrites a known entry, while a scan only adds
 * missing ones. stopDiscovery() keeps the entries and allows another start; dispose() also
 * silences the signal for good.
 */
#include "network/discovery/server_discovery_service.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "data/records/json_value.h"
#include "network/discovery/discovery_protocol.h"
#include "network/discovery/tcp_discovery_service.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("discovery");

// Servers that share a name stay apart this way. A server that moves to another address or port
// becomes a new entry, and the old one stays until it expires.
QString keyOf(const DiscoveredServer& server) {
    return server.address + QLatin1Char(':') + QString::number(server.port);
}

} // namespace

ServerDiscoveryService::ServerDiscoveryService(DiscoveryNetwork network, std::function<qint64()> clock,
                                               QObject* parent)
    : QObject(parent)
    , m_network(std::move(network))
    , m_clock(std::move(clock)) {
    connect(&m_sweepTimer, &QTimer::timeout, this, &ServerDiscoveryService::sweep);
    connect(&m_discoverTimer, &QTimer::timeout, this, &ServerDiscoveryService::sendDiscover);
    connect(&m_scanTimer, &QTimer::timeout, this, &ServerDiscoveryService::startScan);
}

// A scan still under way shares this flag and reads it when it resumes. It must be false before
// the members are gone, so that runScan returns without touching them.
ServerDiscoveryService::~ServerDiscoveryService() {
    *m_alive = false;
    stopDiscovery();
}

qint64 ServerDiscoveryService::now() const {
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void ServerDiscoveryService::startDiscovery() {
    if (m_running) {
        AppLogger::info(QStringLiteral("🔍 Discovery already running, skipping start"), logTag);
        return;
    }
    // Held by the unique_ptr until the bind has succeeded, so a failed start leaves no socket and
    // m_running false.
    auto socket = std::make_unique<QUdpSocket>(this);
    if (!socket->bind(QHostAddress::AnyIPv4, m_network.searchPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        const QString error = socket->errorString();
        AppLogger::error(QStringLiteral("❌ Failed to start discovery: ") + error, logTag);
        throw std::runtime_error(error.toStdString());
    }
    m_socket = socket.release();
    // Set before the first scan starts, because runScan throws away its results when the service
    // is not running.
    m_running = true;
    connect(m_socket, &QUdpSocket::readyRead, this, &ServerDiscoveryService::receive);
    const TimerDurations& durations = timerDurations();
    m_sweepTimer.start(durations.discoverySweep);
    sendDiscover();
    m_discoverTimer.start(durations.discoveryAnnounce);
    // A new scanner for each start: runScan compares it with its own to recognise results that
    // belong to an earlier run.
    m_scanner = std::make_shared<TcpDiscoveryService>(m_network);
    startScan();
    m_scanTimer.start(durations.discoveryScan);
}

void ServerDiscoveryService::stopDiscovery() {
    if (!m_running)
        return;
    // m_scanning is left alone, since runScan clears it when the scan ends. After a quick restart
    // the first scan may therefore wait for a later tick.
    if (m_scanner)
        m_scanner->stop();
    m_sweepTimer.stop();
    m_discoverTimer.stop();
    m_scanTimer.stop();
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
    m_running = false;
    AppLogger::info(QStringLiteral("Server discovery stopped"), logTag);
}

void ServerDiscoveryService::dispose() {
    stopDiscovery();
    m_disposed = true;
}

// The order is that of first discovery, because known entries are updated in place.
std::vector<DiscoveredServer> ServerDiscoveryService::discoveredServers() const {
    std::vector<DiscoveredServer> servers;
    servers.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        servers.push_back(entry.second);
    return servers;
}

void ServerDiscoveryService::publish() {
    if (!m_disposed)
        emit serversChanged();
}

void ServerDiscoveryService::sendDiscover() {
    if (!m_socket)
        return;
    // Sent from the listening socket itself, since servers answer to the port a request came from.
    const QByteArray request = discoverRequest();
    for (const QHostAddress& target : m_network.datagramTargets()) {
        const NetworkEndpoint to = m_network.routed(target, m_network.peerPort);
        if (m_socket->writeDatagram(request, to.address, to.port) < 0)
            AppLogger::warning(QStringLiteral("Discover request to %1 failed: %2")
                                   .arg(target.toString(), m_socket->errorString()),
                               logTag);
    }
}

void ServerDiscoveryService::receive() {
    // The socket is tested again on each round: a listener of serversChanged may stop discovery
    // while a packet is being handled, which sets it to null.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (datagram.isValid())
            handlePacket(datagram.data(), datagram.senderAddress());
    }
}

void ServerDiscoveryService::handlePacket(const QByteArray& data, const QHostAddress& sender) {
    const std::optional<Announcement> announcement = readAnnouncement(data);
    if (!announcement)
        return;
    DiscoveredServer server;
    server.name = announcement->name;
    // The address is taken from the datagram's sender, as the announcement carries none; the port
    // is the announced one.
    server.address = QHostAddress(sender.toIPv4Address()).toString();
    server.port = announcement->port;
    // This PC's clock, not the server's: a server whose clock is off would vanish at once or never.
    server.metadata.insert(QStringLiteral("lastSeen"), QString::number(now()));
    const QString key = keyOf(server);
    const auto known = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    if (known != m_entries.end())
        known->second = std::move(server);
    else
        m_entries.emplace_back(key, std::move(server));
    publish();
}

void ServerDiscoveryService::sweep() {
    const qint64 limit = timerDurations().discoveryExpiry.count();
    const qint64 time = now();
    // With a limit of 15000 ms, say, a server last seen at 100000 stays at 115000 and goes at
    // 115001. A missing or unreadable lastSeen counts as 0, which by an epoch clock is long
    // expired.
    std::erase_if(m_entries, [time, limit](const auto& entry) {
        bool number = false;
        const qint64 lastSeen =
            entry.second.metadata.value(QStringLiteral("lastSeen")).toString().toLongLong(&number);
        return time - (number ? lastSeen : 0) > limit;
    });
    publish();
}

void ServerDiscoveryService::startScan() {
    // A scan of three subnets can outlast the interval: the next one waits for the next tick.
    if (m_scanning || !m_scanner)
        return;
    // Set before the spawn: a scan that finishes at once clears it inside that call, and setting
    // it afterwards would block all later scans.
    m_scanning = true;
    spawn(runScan(m_scanner, m_alive));
}

// Both pointers are taken by value, so the coroutine keeps the scanner and the flag alive even
// when the service is destroyed during the scan.
QCoro::Task<> ServerDiscoveryService::runScan(std::shared_ptr<TcpDiscoveryService> scanner,
                                              std::shared_ptr<bool> alive) {
    std::vector<DiscoveredServer> found;
    try {
        found = co_await scanner->scan();
    } catch (...) {
        // A failed scan goes on with an empty list, so that m_scanning is still cleared below.
        AppLogger::warning(QStringLiteral("TCP scan error: ") + errorText(std::current_exception()), logTag);
    }
    if (!*alive)
        co_return;
    // Cleared before the next test, so that a scan from an earlier run also makes room for a new
    // one, although its results are dropped.
    m_scanning = false;
    if (!m_running || scanner != m_scanner)
        co_return;
    for (DiscoveredServer& server : found) {
        const QString key = keyOf(server);
        const bool known = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                       [&key](const auto& entry) { return entry.first == key; });
        // A known entry stays as it is, lastSeen included, so a scan neither replaces an announced
        // name nor extends the entry's time.
        if (!known)
            m_entries.emplace_back(key, std::move(server));
    }
    publish();
}

} // namespace brixo
