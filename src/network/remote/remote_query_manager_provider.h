#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace brixo {

class RemoteQueries;
class RemoteQueryManager;
class SyncClient;

// The query manager of the current sync client, made at first use; one per client, so a new connection
// gets a new manager and the old queries are not carried over. The client's owner hands the client in.
class RemoteQueryManagerProvider final : public QObject {
    Q_OBJECT

public:
    explicit RemoteQueryManagerProvider(QObject* parent = nullptr);
    ~RemoteQueryManagerProvider() override;

    // Null while there is no client.
    void setSyncClient(SyncClient* client);
    // Fails with the state error "RemoteQueryManager not available: not connected to server" unless a
    // client is connected or reconnecting.
    [[nodiscard]] std::shared_ptr<RemoteQueries> manager();
    [[nodiscard]] bool isAvailable() const;

signals:
    // Another client, or the client became usable or stopped being usable.
    void managerChanged();

private:
    void followState();
    // The queries still waiting on the former manager fail: its connection is gone.
    void dropManager();

    QPointer<SyncClient> m_client;
    std::shared_ptr<RemoteQueryManager> m_manager;
    bool m_available = false;
};

} // namespace brixo
