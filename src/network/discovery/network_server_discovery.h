#pragma once

#include "core/session/session_services.h"
#include "network/discovery/discovery_network.h"

#include <memory>

namespace brixo {

class ServerDiscoveryService;

// The discovery the client set-up page starts and stops: one service while it runs, whose list it
// publishes; a stopped service is dropped and the next start makes a new one.
class NetworkServerDiscovery final : public ServerDiscovery {
    Q_OBJECT

public:
    // network: read at each start, so tests can set it after the scope is made.
    explicit NetworkServerDiscovery(std::function<DiscoveryNetwork()> network = discoveryNetwork,
                                    QObject* parent = nullptr);
    ~NetworkServerDiscovery() override;

    [[nodiscard]] std::vector<DiscoveredServer> servers() const override { return m_servers; }
    void startDiscovery() override;
    void stopDiscovery() override;

    [[nodiscard]] bool isRunning() const { return m_service != nullptr; }
    [[nodiscard]] ServerDiscoveryService* service() const { return m_service.get(); }

private:
    std::function<DiscoveryNetwork()> m_network;
    std::unique_ptr<ServerDiscoveryService> m_service;
    std::vector<DiscoveredServer> m_servers;
};

} // namespace brixo
