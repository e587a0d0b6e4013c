#pragma once

#include "core/session/session_services.h"
#include "network/discovery/discovery_network.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

// Finds servers that do not announce themselves (a firewall drops the broadcasts): asks the status route
// of every host of this PC's /24 subnets, at most 32 at a time.
class TcpDiscoveryService {
public:
    static constexpr int maxProbes = 32;

    explicit TcpDiscoveryService(DiscoveryNetwork network = discoveryNetwork());

    // The servers that answered, in the order their answers came. Must outlive its scan.
    [[nodiscard]] QCoro::Task<std::vector<DiscoveredServer>> scan();
    // The scan under way takes no further host.
    void stop() { m_stopped = true; }

    // The most probes that were under way at once.
    [[nodiscard]] int peakProbes() const { return m_peakProbes; }

private:
    struct Scan;

    QCoro::Task<> work(std::shared_ptr<Scan> scan);
    QCoro::Task<std::optional<DiscoveredServer>> probe(QString host);

    DiscoveryNetwork m_network;
    QNetworkAccessManager m_manager;
    bool m_stopped = false;
    int m_probes = 0;
    int m_peakProbes = 0;
};

} // namespace brixo
