/*
 * Answers live queries and pushes new results when their data changes. A watch is registered, runs
 * its query through the cache and gets the full rows. A change invalidates the cache for its type,
 * joins the pending changes and restarts the debounce timer; the run that follows refreshes the
 * dependent entries one after another and sends their watchers full rows or a delta. Other events
 * can run during each co_await, so the code after one checks m_alive before it touches a member,
 * and entries are looked up again by key.
 */
#include "network/server/query_service.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "network/commands/mutation_service.h"
#include "network/models/sync_message_v2.h"
#include "network/server/query_catalogue.h"
#include "network/server/query_delta.h"
#include "network/server/query_dependencies.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

Json rowsJson(const std::vector<Json>& rows) {
    // Starting from an explicit array makes an empty result come out as [] and not as null.
    Json array = Json::array();
    for (const Json& row : rows)
        array.push_back(row);
    return array;
}

Json idsJson(const std::vector<QString>& ids) {
    Json array = Json::array();
    for (const QString& id : ids)
        array.push_back(id.toStdString());
    return array;
}

// A type without dependencies matches no change, so its entries are not selected for a refresh.
bool dependsOnAny(const QString& queryType, const std::vector<EntityType>& changed) {
    const std::vector<EntityType>& dependencies = queryDependencies(queryType);
    return std::any_of(changed.begin(), changed.end(), [&](EntityType type) {
        return std::find(dependencies.begin(), dependencies.end(), type) != dependencies.end();
    });
}

} // namespace

QueryService::QueryService(AppDatabase& database, SendToClient sendToClient)
    : m_database(database)
    , m_sendToClient(std::move(sendToClient)) {
    m_debounceTimer.setSingleShot(true);
    // The waits are short and given: a coarse timer may end them 5 % early.
    m_debounceTimer.setTimerType(Qt::PreciseTimer);
    // The service is no QObject, so the timer serves as the context: the connection ends with the
    // timer, which is a member and cannot outlive the service.
    QObject::connect(&m_debounceTimer, &QTimer::timeout, &m_debounceTimer, [this] { startRefreshRun(); });
}

QueryService::~QueryService() = default;

// The arguments are taken by value because the coroutine still needs them after the wait, when a
// caller's references could be gone.
QCoro::Task<> QueryService::handleWatchRequest(QString connectionId, Json params, QString queryId,
                                               QString queryType) {
    // Subscribing before the read lets a run that starts meanwhile find this entry. The key is
    // copied because the entry may be removed during the wait.
    const QString key = m_registry.subscribe(connectionId, params, queryId, queryType).key();
    const std::weak_ptr<bool> alive = m_alive;
    QueryRows rows;
    try {
        rows = co_await executeQuery(queryType, params);
    } catch (...) {
        if (!alive.expired())
            handleUnwatchRequest(connectionId, queryId);
        throw;
    }
    if (alive.expired())
        co_return;
    // The watch may have ended while its query ran.
    QueryEntry* entry = m_registry.find(key);
    if (!entry)
        co_return;
    entry->lastRows = rows;
    // From here on a refresh may send this watcher a delta, since it has full rows to apply it to.
    m_initialized.insert({connectionId, queryId});
    m_sendToClient(connectionId, SyncMessageV2::queryUpdate(queryId, rowsJson(*rows)).encode());
}

void QueryService::handleUnwatchRequest(const QString& connectionId, const QString& queryId) {
    (void)m_registry.unsubscribe(connectionId, queryId);
    // With the pair forgotten, a later watch that reuses the id starts from full rows again.
    m_initialized.remove({connectionId, queryId});
}

void QueryService::handleClientDisconnect(const QString& connectionId) {
    // The subscriptions supply the query ids, so this must come before unsubscribeAll removes
    // them.
    for (QueryEntry* entry : m_registry.entries())
        for (const QuerySubscription& subscription : entry->subscriptions)
            if (subscription.connectionId == connectionId)
                m_initialized.remove({connectionId, subscription.queryId});
    (void)m_registry.unsubscribeAll(connectionId);
}

void QueryService::notifyChange(EntityType type) {
    // At once, not at the debounced run: a read right after a write (a client's own) must see it.
    m_cache.invalidate(type);
    // A type already pending is not listed twice, but the timer below is restarted all the same.
    if (std::find(m_pendingChanges.begin(), m_pendingChanges.end(), type) == m_pendingChanges.end())
        m_pendingChanges.push_back(type);
    scheduleRefresh();
}

void QueryService::dispose() {
    m_debounceTimer.stop();
    // Otherwise a run under way would start another one at its end.
    m_runDue = false;
}

// A quiet gap of the debounce starts the run, but never later than the longest wait after the first change
// it will take: changes that keep coming less than a debounce apart would otherwise hold it back for ever.
void QueryService::scheduleRefresh() {
    if (!m_firstPendingChange.isValid())
        m_firstPendingChange.start();
    // For example, with a debounce of 50 ms and a longest wait of 200 ms, a change 30 ms after the
    // first waits the full 50 ms, and one 180 ms after it only 20 ms. Past the limit the wait is 0
    // and the timer fires on the next pass of the event loop.
    const qint64 left = timerDurations().liveQueryLongestWait.count() - m_firstPendingChange.elapsed();
    m_debounceTimer.start(int(std::clamp<qint64>(left, 0, timerDurations().liveQueryDebounce.count())));
}

void QueryService::startRefreshRun() {
    // The changes stay in m_pendingChanges, and the run under way sees the mark at its end and
    // starts the next one.
    if (m_running) {
        m_runDue = true;
        return;
    }
    spawn(processPendingInvalidations());
}

QCoro::Task<> QueryService::processPendingInvalidations() {
    m_running = true;
    m_runDue = false;
    ++m_refreshRuns;
    // No wait lies between taking the changes and resetting the clock, so a change that arrives
    // during the refreshes belongs to the next run and starts its own clock.
    const std::vector<EntityType> changed = std::exchange(m_pendingChanges, {});
    m_firstPendingChange.invalidate();
    // A read begun before a change may have stored its older rows after notifyChange invalidated
    // the type, so the type is invalidated once more before the entries are read again.
    for (EntityType type : changed)
        m_cache.invalidate(type);
    // Keys and not pointers, because an entry may lose its last watch while an earlier one is
    // refreshed.
    std::vector<QString> selected;
    for (const QueryEntry* entry : m_registry.entries())
        if (dependsOnAny(entry->queryType, changed))
            selected.push_back(entry->key());
    const std::weak_ptr<bool> alive = m_alive;
    for (const QString& key : selected) {
        co_await refreshEntry(key);
        if (alive.expired())
            co_return;
    }
    // Cleared before the check below; otherwise startRefreshRun would only set the mark again and
    // no run would follow.
    m_running = false;
    if (m_runDue)
        startRefreshRun();
}

QCoro::Task<> QueryService::refreshEntry(QString key) {
    QueryEntry* entry = m_registry.find(key);
    if (!entry)
        co_return;
    // Copied for the log text, as the entry may be gone after the wait. executeQuery takes its own
    // copy of the params for the same reason.
    const QString queryType = entry->queryType;
    const std::weak_ptr<bool> alive = m_alive;
    QueryRows rows;
    try {
        rows = co_await executeQuery(queryType, entry->params);
    } catch (...) {
        if (!alive.expired())
            AppLogger::debug(QStringLiteral("Error refreshing query %1: %2")
                                 .arg(queryType, failureText(std::current_exception())),
                             logTag);
        // The failure ends here, so the run goes on to the next key. lastRows is unchanged, and
        // the next refresh that succeeds compares against the rows sent before.
        co_return;
    }
    if (alive.expired())
        co_return;
    // Every watcher may have gone while the query ran.
    entry = m_registry.find(key);
    if (!entry)
        co_return;
    static const std::vector<Json> none;
    const std::vector<Json>& oldRows = entry->lastRows ? *entry->lastRows : none;
    const QueryDelta delta = computeDelta(oldRows, *rows);
    const bool fullForAll = needsFullUpdate(oldRows, *rows, delta);
    // This may free the rows that oldRows refers to, so both comparisons must come first.
    entry->lastRows = rows;
    // Built once for all watchers; only the query id differs between their frames.
    std::optional<Json> fullRows;
    std::optional<std::array<Json, 4>> deltaParts;
    for (const QuerySubscription& subscription : entry->subscriptions) {
        const Subscriber subscriber{subscription.connectionId, subscription.queryId};
        // A watcher not yet marked, such as one whose first read is still under way, has no rows
        // to apply a delta to and gets them all. A marked one gets nothing when the delta is
        // empty.
        if (fullForAll || !m_initialized.contains(subscriber)) {
            if (!fullRows)
                fullRows = rowsJson(*rows);
            m_initialized.insert(subscriber);
            m_sendToClient(subscription.connectionId,
                           SyncMessageV2::queryUpdate(subscription.queryId, *fullRows).encode());
        } else if (delta.changes() > 0) {
            if (!deltaParts)
                deltaParts = std::array<Json, 4>{rowsJson(delta.added), rowsJson(delta.updated),
                                                 idsJson(delta.removed), orderedIds(*rows)};
            const auto& [added, updated, removed, ids] = *deltaParts;
            m_sendToClient(
                subscription.connectionId,
                SyncMessageV2::queryDeltaUpdate(subscription.queryId, added, updated, removed, ids).encode());
        }
    }
}

QCoro::Task<QueryRows> QueryService::executeQuery(QString queryType, Json params) {
    const QString key = QueryEntry::computeKey(queryType, params);
    // A hit hands out the shared rows without a database read and is not counted as one.
    if (std::optional<QueryRows> cached = m_cache.get(key))
        co_return *cached;
    const std::weak_ptr<bool> alive = m_alive;
    ++m_databaseReads;
    auto rows =
        std::make_shared<const std::vector<Json>>(co_await executeQueryDirect(m_database, queryType, params));
    // Only a fresh read is stored: a hit keeps its first time, so rows that nothing invalidates still end.
    if (!alive.expired())
        m_cache.put(key, queryType, rows);
    // The rows are returned even when the service is gone; the callers make their own check before
    // using any member.
    co_return rows;
}

} // namespace brixo
