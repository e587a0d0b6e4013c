/*
 * Wraps a discovery service for its user: a start makes one, each change copies its list, and a
 * stop drops it and empties the list. A failed start is only logged and leaves nothing behind, so
 * it can be tried again.
 */
#include "network/discovery/network_server_discovery.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "network/discovery/server_discovery_service.h"

namespace brixo {

NetworkServerDiscovery::NetworkServerDiscovery(std::function<DiscoveryNetwork()> network, QObject* parent)
    : ServerDiscovery(parent)
    , m_network(std::move(network)) {}

NetworkServerDiscovery::~NetworkServerDiscovery() {
    if (m_service)
        m_service->dispose();
}

void NetworkServerDiscovery::startDiscovery() {
    if (m_service)
        return;
    auto service = std::make_unique<ServerDiscoveryService>(m_network());
    try {
        service->startDiscovery();
    } catch (...) {
        AppLogger::error(QStringLiteral("❌ ServerDiscovery startDiscovery error: ") +
                             errorText(std::current_exception()),
                         QStringLiteral("discovery"));
        return;
    }
    // Connected after the start, because the handler reads m_service, which is still null until
    // the last line.
    connect(service.get(), &ServerDiscoveryService::serversChanged, this, [this] {
        m_servers = m_service->discoveredServers();
        emit serversChanged();
    });
    m_service = std::move(service);
}

void NetworkServerDiscovery::stopDiscovery() {
    if (m_service) {
        // Disconnected first, so that no late signal can fill the list again after it is cleared
        // below.
        m_service->disconnect(this);
        m_service->dispose();
        m_service.reset();
    }
    m_servers.clear();
    emit serversChanged();
}

} // namespace brixo
