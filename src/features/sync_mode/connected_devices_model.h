#pragma once

#include "network/models/client_info.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The devices connected to this PC's sync server, in connection order, each with its line of connection
// time, address, last activity and ping as of the last refresh.
class ConnectedDevicesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Never waits: the list comes with the server.
    Q_PROPERTY(bool loading READ loading CONSTANT)

public:
    enum Role { ConnectionIdRole = Qt::UserRole, NameRole, DetailsRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] bool loading() const { return false; }

    void setClients(const QList<ClientInfo>& clients, const QDateTime& now);
    // The times move: only the detail lines change.
    void refreshTimes(const QDateTime& now);

signals:
    void countChanged();

private:
    [[nodiscard]] QString details(const ClientInfo& client) const;

    QList<ClientInfo> m_clients;
    QStringList m_details;
    QDateTime m_now;
};

} // namespace brixo
