#pragma once

#include "core/session/session_services.h"
#include "network/discovery/discovery_network.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QUdpSocket;

namespace brixo {

class TcpDiscoveryService;

// The servers on this PC's network, by two ways at once: discover requests broadcast on UDP, answered by
// the servers' announcements (which they also send unasked), and the scan of the subnets' status routes.
// The list is keyed by address and port, in the order the servers were first found.
class ServerDiscoveryService : public QObject {
    Q_OBJECT

public:
    // clock: this PC's time in epoch milliseconds, when the announcements arrive and at the sweep.
    explicit ServerDiscoveryService(DiscoveryNetwork network = discoveryNetwork(),
                                    std::function<qint64()> clock = {}, QObject* parent = nullptr);
    ~ServerDiscoveryService() override;

    // Binds the UDP port, sends a discover request and starts a scan, then repeats both; fails when the
    // port cannot be bound.
    void startDiscovery();
    void stopDiscovery();
    // Stops for good: nothing is published afterwards.
    void dispose();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isScanning() const { return m_scanning; }
    // A copy in the order first found.
    [[nodiscard]] std::vector<DiscoveredServer> discoveredServers() const;

signals:
    // After each change, sweep and scan.
    void serversChanged();

private:
    void sendDiscover();
    void receive();
    void handlePacket(const QByteArray& data, const QHostAddress& sender);
    void sweep();
    void startScan();
    QCoro::Task<> runScan(std::shared_ptr<TcpDiscoveryService> scanner, std::shared_ptr<bool> alive);
    void publish();
    [[nodiscard]] qint64 now() const;

    DiscoveryNetwork m_network;
    std::function<qint64()> m_clock;
    QUdpSocket* m_socket = nullptr;
    bool m_running = false;
    bool m_disposed = false;
    bool m_scanning = false;
    std::vector<std::pair<QString, DiscoveredServer>> m_entries;
    QTimer m_sweepTimer;
    QTimer m_discoverTimer;
    QTimer m_scanTimer;
    std::shared_ptr<TcpDiscoveryService> m_scanner;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brixo
