/*
 * Turns Qt's network state into a list of link kinds, sent after each change. subscribe() loads a
 * backend if none is there yet and connects both of its change signals to report(), which reads
 * the current state afresh. The stored connections also serve as the mark of being subscribed.
 */
#include "core/update/connectivity_monitor.h"

#include <QNetworkInformation>
#include <stdexcept>

namespace brixo {

namespace {

ConnectivityMonitor::Kind kindOf(QNetworkInformation::TransportMedium medium) {
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectivityMonitor::Kind::ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectivityMonitor::Kind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectivityMonitor::Kind::cellular;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectivityMonitor::Kind::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectivityMonitor::Kind::other;
}

} // namespace

void NetworkInformationMonitor::subscribe() {
    // A second call would otherwise connect twice and double each report.
    if (!m_connections.isEmpty())
        return;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        throw std::runtime_error("no network information backend");
    QNetworkInformation* information = QNetworkInformation::instance();
    m_connections << connect(information, &QNetworkInformation::reachabilityChanged, this,
                             &NetworkInformationMonitor::report)
                  << connect(information, &QNetworkInformation::transportMediumChanged, this,
                             &NetworkInformationMonitor::report);
}

void NetworkInformationMonitor::unsubscribe() {
    // The list is emptied as it is taken, so a later subscribe() connects again.
    for (const auto& connection : std::exchange(m_connections, {}))
        disconnect(connection);
}

void NetworkInformationMonitor::report() {
    const QNetworkInformation* information = QNetworkInformation::instance();
    // Disconnected gives an empty list. Other states, Unknown included, count as connected and
    // give one kind, which is other when the medium is unknown.
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return emit connectivityChanged({});
    emit connectivityChanged({kindOf(information->transportMedium())});
}

} // namespace brixo
