/*
 * Keeps query rows under a caller's key until they age out or a type they depend on changes.
 */
#include "network/server/query_cache.h"

#include "core/services/timer_durations.h"
#include "network/server/query_dependencies.h"

namespace brixo {

QueryCache::QueryCache(std::function<QDateTime()> clock)
    : m_clock(std::move(clock)) {}

void QueryCache::put(const QString& key, const QString& queryType, QueryRows rows) {
    // A query type without listed dependencies gets an empty set, so invalidate never drops it and
    // only age or replacement does.
    const std::vector<EntityType>& dependencies = queryDependencies(queryType);
    m_entries.insert(key, {std::move(rows), m_clock(), {dependencies.begin(), dependencies.end()}});
}

std::optional<QueryRows> QueryCache::get(const QString& key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    if (it->cachedAt.msecsTo(m_clock()) <= timerDurations().liveQueryCacheLife.count())
        return it->rows;
    m_entries.erase(it);
    return std::nullopt;
}

void QueryCache::invalidate(EntityType type) {
    // Erasing returns the next entry, so the loop advances itself in both cases.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->entityTypes.contains(type) ? m_entries.erase(it) : std::next(it);
}

} // namespace brixo
