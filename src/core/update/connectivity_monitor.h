#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace brixo {

// Reports changes of the network connection: the kinds of link that carry it after each change.
class ConnectivityMonitor : public QObject {
    Q_OBJECT

public:
    enum class Kind { ethernet, wifi, cellular, bluetooth, other };

    using QObject::QObject;

    // Starts the reports; fails with std::runtime_error when the platform has no way to follow the network.
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;

signals:
    void connectivityChanged(QList<brixo::ConnectivityMonitor::Kind> kinds);
};

// Follows QNetworkInformation: its reachability and its transport medium.
class NetworkInformationMonitor : public ConnectivityMonitor {
    Q_OBJECT

public:
    using ConnectivityMonitor::ConnectivityMonitor;

    void subscribe() override;
    void unsubscribe() override;

private:
    void report();

    QList<QMetaObject::Connection> m_connections;
};

} // namespace brixo
