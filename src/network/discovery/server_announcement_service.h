#pragma once

#include "network/discovery/discovery_network.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QUdpSocket;

namespace brixo {

// Lets the clients find this server PC: announces its name and sync port on UDP every few seconds and
// answers each client's discover request straight to the client.
class ServerAnnouncementService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* defaultName = "Brixo Server";

    // clock: epoch milliseconds for the announcements' "timestamp".
    explicit ServerAnnouncementService(DiscoveryNetwork network = discoveryNetwork(),
                                       std::function<qint64()> clock = {}, QObject* parent = nullptr);
    ~ServerAnnouncementService() override;

    // Binds both sockets and announces the sync port at once; nothing when already running. Fails when a
    // socket cannot be bound (the service then stays stopped).
    void start(const std::optional<QString>& serverName = std::nullopt, int syncPort = DiscoveryNetwork::syncPort);
    void stop();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] int port() const { return m_port; }

private:
    void announce();
    void receive();
    [[nodiscard]] QByteArray datagram() const;
    void sendTo(const QByteArray& datagram, const NetworkEndpoint& target);
    void closeSockets();

    DiscoveryNetwork m_network;
    std::function<qint64()> m_clock;
    QUdpSocket* m_sendSocket = nullptr;
    QUdpSocket* m_listenSocket = nullptr;
    QTimer m_timer;
    bool m_running = false;
    int m_port = DiscoveryNetwork::syncPort;
    QString m_name = QString::fromLatin1(defaultName);
};

} // namespace brixo
