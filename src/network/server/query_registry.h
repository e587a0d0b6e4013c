#pragma once

#include "data/records/record_json.h"

// The subscriptions hold their parameters by value.
#include <nlohmann/json.hpp>

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

// The rows of one query result. Shared, never changed once a query has returned them: the same rows are
// a cache entry's, a live query's last rows and a message's.
using QueryRows = std::shared_ptr<const std::vector<Json>>;

// One client's watch of one query; every update for it carries the client's query id.
struct QuerySubscription {
    QString connectionId;
    QString queryId;
};

// One distinct live query with the watches on it, alive while it has at least one.
struct QueryEntry {
    QString queryType;
    // As received with the first watch of this key.
    Json params;
    std::vector<QuerySubscription> subscriptions;
    // The rows most recently sent; empty before the first result.
    QueryRows lastRows;

    // The query type alone without params; otherwise "type?name=value&..." with the names in code-unit
    // order and each value as its JSON text, so params in another name order share a key.
    [[nodiscard]] static QString computeKey(const QString& queryType, const Json& params);
    [[nodiscard]] QString key() const { return computeKey(queryType, params); }
};

// The live queries that at least one client watches, in the order they were first watched.
class QueryRegistry {
public:
    // The entry of the key, created on its first watch, with the subscription appended.
    QueryEntry& subscribe(const QString& connectionId, const Json& params, const QString& queryId,
                          const QString& queryType);
    // Removes the connection's first subscription with the id; the entry when it still has others.
    // Another connection's watch with the same id is left alone.
    QueryEntry* unsubscribe(const QString& connectionId, const QString& queryId);
    // Removes every subscription of the connection; the keys of the entries left without any.
    std::vector<QString> unsubscribeAll(const QString& connectionId);

    [[nodiscard]] std::vector<QueryEntry*> entries();
    [[nodiscard]] QueryEntry* find(const QString& key);

private:
    // Few entries (at most 20 clients): a list keeps the insertion order without a second index.
    std::vector<std::unique_ptr<QueryEntry>> m_entries;
};

} // namespace brixo
