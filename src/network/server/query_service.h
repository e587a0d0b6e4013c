#pragma once

#include "data/enums/entity_type.h"
#include "network/server/query_cache.h"
#include "network/server/query_registry.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brixo {

class AppDatabase;

// The server side of live queries: a client watches a query type with params and gets its rows at once,
// then new rows or a row delta whenever an entity type the query reads changes. Changes are folded by a
// short debounce into one refresh run, which re-runs every watched query depending on them; runs never
// overlap. Everything runs on the server's event loop; the queries run on the database worker.
class QueryService {
public:
    // Sends one text frame to the connection; does nothing when the connection is gone.
    using SendToClient = std::function<void(const QString& connectionId, const QString& text)>;

    QueryService(AppDatabase& database, SendToClient sendToClient);
    virtual ~QueryService();
    QueryService(const QueryService&) = delete;
    QueryService& operator=(const QueryService&) = delete;

    // Subscribes, runs the query and sends the first queryUpdate. A failing query takes the watch back and
    // passes its failure on.
    QCoro::Task<> handleWatchRequest(QString connectionId, Json params, QString queryId, QString queryType);
    // Only the sender's own watch with that id ends: another client's watch with the same id stays.
    void handleUnwatchRequest(const QString& connectionId, const QString& queryId);
    void handleClientDisconnect(const QString& connectionId);
    // Virtual so that a test can hear the changes the server reports.
    virtual void notifyChange(EntityType type);
    // Cancels a pending refresh; a run under way finishes.
    void dispose();

    [[nodiscard]] QueryRegistry& registry() { return m_registry; }
    // How many refresh runs and catalogue reads there have been (for the figures of the benchmarks).
    [[nodiscard]] qint64 refreshRuns() const { return m_refreshRuns; }
    [[nodiscard]] qint64 databaseReads() const { return m_databaseReads; }

private:
    using Subscriber = std::pair<QString, QString>; // connection id, query id

    QCoro::Task<QueryRows> executeQuery(QString queryType, Json params);
    void scheduleRefresh();
    void startRefreshRun();
    QCoro::Task<> processPendingInvalidations();
    QCoro::Task<> refreshEntry(QString key);

    AppDatabase& m_database;
    SendToClient m_sendToClient;
    QueryRegistry m_registry;
    QueryCache m_cache;
    std::vector<EntityType> m_pendingChanges;
    QTimer m_debounceTimer;
    // Since the first change that no run has taken yet.
    QElapsedTimer m_firstPendingChange;
    bool m_running = false;
    bool m_runDue = false;
    // Per connection: a query id is unique only within the client that made it.
    QSet<Subscriber> m_initialized;
    qint64 m_refreshRuns = 0;
    qint64 m_databaseReads = 0;
    // Runs still waiting for the database when the service goes stop at their next step.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brixo
