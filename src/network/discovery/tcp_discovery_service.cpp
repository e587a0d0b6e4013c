/*
 * Asks each host of the subnets over HTTP whether it is a server and collects those that say so.
 * scan() puts the hosts into one shared Scan, starts several work() coroutines on it and awaits
 * them all; each worker takes the next host, awaits probe() and appends what came back. The
 * workers share the cursor, the result list and the probe counters without a lock, so they must
 * all run on one thread, where they switch only at a co_await. Nothing here clears m_stopped, so
 * after stop() a later scan takes no host either.
 */
#include "network/discovery/tcp_discovery_service.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "data/records/json_reader.h"
#include "data/records/json_value.h"

#include <QCoroNetworkReply>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>
#include <algorithm>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("discovery");

// The text of "clients" as the list shows it: a whole number, or 0.
QString clientCount(const Json& answer) {
    // A missing count, a text or a fraction gives "0": 3 is shown as "3", 3.5 as "0".
    const auto clients = answer.find("clients");
    if (clients != answer.end() && clients->is_number_integer())
        return QString::number(clients->get<qint64>());
    return QStringLiteral("0");
}

} // namespace

// next is the index of the first host no worker has taken yet.
struct TcpDiscoveryService::Scan {
    QStringList hosts;
    qsizetype next = 0;
    std::vector<DiscoveredServer> found;
};

TcpDiscoveryService::TcpDiscoveryService(DiscoveryNetwork network)
    : m_network(std::move(network)) {
    // Probes stay on the shop's network, whatever proxy the desktop names.
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

QCoro::Task<std::vector<DiscoveredServer>> TcpDiscoveryService::scan() {
    auto state = std::make_shared<Scan>();
    // A failure to list the interfaces leaves hosts empty, so the scan ends just below with no
    // servers instead of throwing.
    try {
        state->hosts = subnetHosts(m_network.addresses());
    } catch (...) {
        AppLogger::warning(QStringLiteral("TcpDiscovery: Error listing interfaces: ") +
                               errorText(std::current_exception()),
                           logTag);
    }
    if (state->hosts.isEmpty())
        co_return std::vector<DiscoveredServer>{};
    AppLogger::info(QStringLiteral("TcpDiscovery: Scanning %1 IPs on port %2 (max %3 concurrent)")
                        .arg(state->hosts.size())
                        .arg(DiscoveryNetwork::syncPort)
                        .arg(maxProbes),
                    logTag);
    m_peakProbes = 0;
    std::vector<QCoro::Task<>> workers;
    const qsizetype count = std::min<qsizetype>(state->hosts.size(), maxProbes);
    workers.reserve(static_cast<size_t>(count));
    // A QCoro task runs from its call to its first suspension, so all workers are under way before
    // the first is awaited. With 10 hosts there are 10 workers, with 254 there are maxProbes.
    for (qsizetype n = 0; n < count; ++n)
        workers.push_back(work(state));
    for (QCoro::Task<>& worker : workers)
        co_await worker;
    AppLogger::info(QStringLiteral("TcpDiscovery: Found %1 server(s)").arg(state->found.size()), logTag);
    co_return std::move(state->found);
}

QCoro::Task<> TcpDiscoveryService::work(std::shared_ptr<Scan> scan) {
    while (!m_stopped && scan->next < scan->hosts.size()) {
        // The cursor moves before the co_await; otherwise another worker could take the same host
        // during the wait.
        const QString host = scan->hosts.at(scan->next++);
        m_peakProbes = std::max(m_peakProbes, ++m_probes);
        std::optional<DiscoveredServer> server = co_await probe(host);
        --m_probes;
        if (server)
            scan->found.push_back(std::move(*server));
    }
}

QCoro::Task<std::optional<DiscoveredServer>> TcpDiscoveryService::probe(QString host) {
    const NetworkEndpoint target = m_network.routed(QHostAddress(host), m_network.statusPort);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(target.address.toString());
    url.setPort(target.port);
    url.setPath(QStringLiteral("/api/status"));
    QNetworkRequest request(url);
    const auto step = timerDurations().discoveryProbeStep;
    // No step (connecting, the request and the answer's head, the body) may stall for longer than this.
    request.setTransferTimeout(static_cast<int>(step.count()));
    std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
    // Three steps of the limit each at the most.
    if (!co_await qCoro(reply.get()).waitForFinished(step * 3) || reply->error() != QNetworkReply::NoError) {
        reply->abort();
        co_return std::nullopt;
    }
    // An unreadable body becomes a null value and fails the object test, which has to come first
    // because value() throws on anything but an object.
    const Json answer = tryReadJson(reply->readAll().toStdString()).value_or(Json());
    if (!answer.is_object() || answer.value("status", Json()) != "ok")
        co_return std::nullopt;
    const auto name = answer.find("name");
    DiscoveredServer server;
    server.name = name != answer.end() && name->is_string() ? QString::fromStdString(name->get<std::string>())
                                                            : QStringLiteral("Brixo Server (%1)").arg(host);
    // The server is listed under the host that was scanned and the sync port, not under the routed
    // address and status port that were asked.
    server.address = host;
    server.port = DiscoveryNetwork::syncPort;
    server.metadata.insert(QStringLiteral("clients"), clientCount(answer));
    AppLogger::info(QStringLiteral("TcpDiscovery: Found server at %1:%2").arg(host).arg(server.port), logTag);
    co_return server;
}

} // namespace brixo
