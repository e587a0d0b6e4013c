#pragma once

#include "data/enums/entity_type.h"
#include "network/server/query_registry.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <set>

namespace brixo {

// The rows of recently run queries, so that clients asking for one query within its life share one read.
// An entry leaves when read after its life, when a type it depends on changes, or when replaced; a read
// does not renew it.
class QueryCache {
public:
    // Local time now; tests move it.
    explicit QueryCache(std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    // Stores the rows with the time now and the dependencies of the query type.
    void put(const QString& key, const QString& queryType, QueryRows rows);
    // The rows while at most the cache life old (its end included); an older entry is dropped.
    [[nodiscard]] std::optional<QueryRows> get(const QString& key);
    // Drops every entry depending on the type, whatever its params.
    void invalidate(EntityType type);

private:
    struct Entry {
        QueryRows rows;
        QDateTime cachedAt;
        std::set<EntityType> entityTypes;
    };

    std::function<QDateTime()> m_clock;
    QHash<QString, Entry> m_entries;
};

} // namespace brixo
