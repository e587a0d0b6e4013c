/*
 * Decides where discovery traffic goes: which addresses count as this PC's, which targets a
 * datagram is sent to and where an endpoint is redirected. The active settings are one
 * process-wide object that setDiscoveryNetwork overwrites, so a service that took a copy keeps its
 * old settings. Broadcast targets and host lists both come from the first three parts of an IPv4
 * address, which treats every network as a /24.
 */
#include "network/discovery/discovery_network.h"

#include "core/logging/app_logger.h"

#include <QNetworkInterface>
#include <QSet>

namespace brixo {

namespace {

// Built at the first call, so it is also ready for static initialisers in other files.
DiscoveryNetwork& current() {
    static DiscoveryNetwork network;
    return network;
}

// The first three parts of a dotted IPv4 address that is not loopback.
QString subnetBase(const QHostAddress& address) {
    if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    const QStringList parts = address.toString().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return {};
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

} // namespace

DiscoveryNetwork loopbackDiscoveryNetwork() {
    const QHostAddress loopback(QHostAddress::LocalHost);
    DiscoveryNetwork network;
    network.broadcastTarget = loopback;
    network.searchPort = 0;
    // An empty list, not an unset function: left unset, addresses() would fall back to the PC's
    // real interfaces.
    network.interfaceAddresses = [] { return QList<QHostAddress>{}; };
    network.route = [loopback](const NetworkEndpoint& meant) {
        return NetworkEndpoint{loopback, meant.port};
    };
    return network;
}

const DiscoveryNetwork& discoveryNetwork() {
    return current();
}

void setDiscoveryNetwork(const DiscoveryNetwork& network) {
    // Assigns into the existing object, so references handed out earlier by discoveryNetwork() see
    // the new settings.
    current() = network;
}

QList<QHostAddress> DiscoveryNetwork::addresses() const {
    return interfaceAddresses ? interfaceAddresses() : QNetworkInterface::allAddresses();
}

NetworkEndpoint DiscoveryNetwork::routed(const QHostAddress& address, quint16 port) const {
    const NetworkEndpoint endpoint{address, port};
    return route ? route(endpoint) : endpoint;
}

QList<QHostAddress> DiscoveryNetwork::datagramTargets() const {
    QList<QHostAddress> targets{broadcastTarget};
    for (const QHostAddress& address : addresses()) {
        const QString broadcast = subnetBroadcast(address);
        if (broadcast.isEmpty())
            continue;
        AppLogger::warning(
            QStringLiteral("Broadcast address calculated assuming /24 mask for ") + address.toString() +
                QStringLiteral(". Discovery may fail on networks with different subnet masks."),
            QStringLiteral("discovery"));
        const QHostAddress target(broadcast);
        // Two addresses in the same /24 have the same broadcast address, and without this test the
        // peers there would get each datagram twice.
        if (!targets.contains(target))
            targets.append(target);
    }
    return targets;
}

QString subnetBroadcast(const QHostAddress& address) {
    const QString base = subnetBase(address);
    return base.isEmpty() ? QString() : base + QStringLiteral(".255");
}

QStringList subnetHosts(const QList<QHostAddress>& addresses) {
    QStringList hosts;
    QSet<QString> bases;
    for (const QHostAddress& address : addresses) {
        const QString base = subnetBase(address);
        // Two addresses in one /24 add 254 hosts together, while addresses in three different ones
        // add 762. The parts 0 and 255 are left out as the network and broadcast addresses.
        if (base.isEmpty() || bases.contains(base))
            continue;
        bases.insert(base);
        for (int n = 1; n <= 254; ++n)
            hosts.append(base + QLatin1Char('.') + QString::number(n));
    }
    return hosts;
}

} // namespace brixo
