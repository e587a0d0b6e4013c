/*
 * Hands out one query manager for the current client, made when manager() is first called and
 * abandoned when the client is replaced or destroyed. The client's state decides whether a manager
 * can be had, with reconnecting counted as usable so that queries survive a short loss. The last
 * known answer is kept in m_available, so a state change is announced only when it alters that
 * answer.
 */
#include "network/remote/remote_query_manager_provider.h"

#include "core/exceptions/dao_errors.h"
#include "network/client/sync_client.h"
#include "network/remote/remote_query_manager.h"

namespace brixo {

RemoteQueryManagerProvider::RemoteQueryManagerProvider(QObject* parent)
    : QObject(parent) {}

RemoteQueryManagerProvider::~RemoteQueryManagerProvider() = default;

void RemoteQueryManagerProvider::setSyncClient(SyncClient* client) {
    if (m_client == client)
        return;
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    dropManager();
    m_available = isAvailable();
    if (client) {
        connect(client, &SyncClient::stateChanged, this, &RemoteQueryManagerProvider::followState);
        connect(client, &QObject::destroyed, this, [this] {
            m_client = nullptr;
            dropManager();
            m_available = false;
            emit managerChanged();
        });
    }
    emit managerChanged();
}

// The member is cleared before abandon() runs the error handlers, so a handler that asks for
// manager() cannot get the abandoned one.
void RemoteQueryManagerProvider::dropManager() {
    if (const std::shared_ptr<RemoteQueryManager> former = std::exchange(m_manager, nullptr))
        former->abandon();
}

bool RemoteQueryManagerProvider::isAvailable() const {
    return m_client && (m_client->state() == SyncClientState::connected ||
                        m_client->state() == SyncClientState::reconnecting);
}

void RemoteQueryManagerProvider::followState() {
    const bool available = isAvailable();
    // Going from connected to reconnecting and back changes nothing here and stays silent.
    if (available == m_available)
        return;
    m_available = available;
    emit managerChanged();
}

std::shared_ptr<RemoteQueries> RemoteQueryManagerProvider::manager() {
    if (!isAvailable())
        throw StateError(QStringLiteral("RemoteQueryManager not available: not connected to server"));
    if (!m_manager)
        m_manager = std::make_shared<RemoteQueryManager>(*m_client);
    return m_manager;
}

} // namespace brixo
