/*
 * Holds the connected clients next to a ready-made detail line for each, so data() only looks
 * texts up. setClients replaces both lists, while refreshTimes rewrites the lines against a new
 * time. m_details must keep the length and order of m_clients, as one row number indexes both.
 */
#include "features/sync_mode/connected_devices_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "features/sync_mode/sync_status_format.h"

namespace brixo {

int ConnectedDevicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_clients.size());
}

QVariant ConnectedDevicesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ClientInfo& client = m_clients.at(index.row());
    switch (role) {
    case ConnectionIdRole:
        return client.connectionId;
    case NameRole:
        return client.name;
    case DetailsRole:
        return m_details.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectedDevicesModel::roleNames() const {
    return {{ConnectionIdRole, "connectionId"}, {NameRole, "name"}, {DetailsRole, "details"}};
}

void ConnectedDevicesModel::setClients(const QList<ClientInfo>& clients, const QDateTime& now) {
    // Compared before m_clients is overwritten; the signal waits until the reset is over, so that
    // its readers get the new count.
    const bool countChanges = clients.size() != m_clients.size();
    beginResetModel();
    m_clients = clients;
    // Set before the loop, because details() measures its times against m_now.
    m_now = now;
    m_details.clear();
    for (const ClientInfo& client : m_clients)
        m_details.append(details(client));
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void ConnectedDevicesModel::refreshTimes(const QDateTime& now) {
    m_now = now;
    for (qsizetype row = 0; row < m_clients.size(); ++row)
        m_details[row] = details(m_clients.at(row));
    // An empty list has no last row to name, so nothing is emitted for it.
    if (!m_clients.isEmpty())
        emit dataChanged(index(0), index(int(m_clients.size()) - 1), {DetailsRole});
}

QString ConnectedDevicesModel::details(const ClientInfo& client) const {
    const AppLocalizations& texts = currentL10n();
    // A client without a measured latency shows a dash; one of 12 shows "12ms".
    const QString ping = client.latencyMs ? QStringLiteral("%1ms").arg(*client.latencyMs) : QStringLiteral("—");
    return texts.syncClientInfo(formatDuration(client.connectedAt.secsTo(m_now)), client.address,
                                formatRelativeTime(client.lastActivity.secsTo(m_now), texts), ping);
}

} // namespace brixo
