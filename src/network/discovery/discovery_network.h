#pragma once

#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <functional>

namespace brixo {

struct NetworkEndpoint {
    QHostAddress address;
    quint16 port = 0;
};

// Where discovery and the server announcement send and listen. On a shop's network every PC uses the same
// UDP port and its servers answer probes on the sync port; tests move the ports apart, name the PC's
// addresses themselves and route every datagram and probe to 127.0.0.1.
struct DiscoveryNetwork {
    static constexpr quint16 udpPort = 45454;
    static constexpr quint16 syncPort = 8080;

    // Where the server's UDP socket listens and where both sides' datagrams go.
    quint16 listenPort = udpPort;
    quint16 peerPort = udpPort;
    // Where a searching PC's UDP socket listens: the discovery port on a shop's network, where the
    // announcements are broadcast; any free port (0) on one machine, where a datagram sent to a port
    // shared by several sockets reaches only one of them, so the server answers the search's own port.
    quint16 searchPort = udpPort;
    // Where the servers answer the status probe.
    quint16 statusPort = syncPort;
    // The datagrams' first target, before each address's /24 broadcast.
    QHostAddress broadcastTarget = QHostAddress(QHostAddress::Broadcast);
    // This PC's addresses; those of its network interfaces when not set.
    std::function<QList<QHostAddress>()> interfaceAddresses;
    // Where traffic meant for an address and port really goes; there itself when not set.
    std::function<NetworkEndpoint(const NetworkEndpoint&)> route;

    [[nodiscard]] QList<QHostAddress> addresses() const;
    [[nodiscard]] NetworkEndpoint routed(const QHostAddress& address, quint16 port) const;
    // The broadcast target, then the /24 broadcast of each of this PC's addresses.
    [[nodiscard]] QList<QHostAddress> datagramTargets() const;
};

// Everything on 127.0.0.1 and no address of this PC named: what tests run discovery on.
[[nodiscard]] DiscoveryNetwork loopbackDiscoveryNetwork();

// What the application's discovery and announcement use; tests replace it before making them.
[[nodiscard]] const DiscoveryNetwork& discoveryNetwork();
void setDiscoveryNetwork(const DiscoveryNetwork& network);

// The first three parts of an IPv4 address and ".255"; empty for loopback and anything not of four parts.
[[nodiscard]] QString subnetBroadcast(const QHostAddress& address);
// Hosts .1 to .254 of each address's /24, in order and each once; none for loopback or IPv6 addresses.
[[nodiscard]] QStringList subnetHosts(const QList<QHostAddress>& addresses);

} // namespace brixo
