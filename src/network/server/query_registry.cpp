/*
 * Keeps the distinct live queries and the watches on them. Type and params are reduced to a text
 * key; a watch joins the entry with that key or opens a new one, and the entry goes with its last
 * watch. Entries are held by pointer, so an entry's address survives growth of the list but not
 * the entry's own removal.
 */
#include "network/server/query_registry.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace brixo {

QString QueryEntry::computeKey(const QString& queryType, const Json& params) {
    // Null and {} both give the bare type, so the two share an entry.
    if (!params.is_object() || params.empty())
        return queryType;
    QStringList names;
    for (const auto& [name, value] : params.items())
        names.push_back(QString::fromStdString(name));
    std::sort(names.begin(), names.end());
    QStringList pieces;
    // The JSON text keeps kinds apart: {"b":2,"a":"2"} on type t gives t?a="2"&b=2, where the
    // quotes tell the text from the number.
    for (const QString& name : names)
        pieces.push_back(name + QLatin1Char('=') +
                         QString::fromStdString(params.at(name.toStdString()).dump()));
    return queryType + QLatin1Char('?') + pieces.join(QLatin1Char('&'));
}

QueryEntry& QueryRegistry::subscribe(const QString& connectionId, const Json& params, const QString& queryId,
                                     const QString& queryType) {
    QueryEntry* entry = find(QueryEntry::computeKey(queryType, params));
    if (!entry) {
        m_entries.push_back(std::make_unique<QueryEntry>(QueryEntry{queryType, params, {}, {}}));
        entry = m_entries.back().get();
    }
    // Nothing is merged here: a second watch with the same connection and id adds a second
    // subscription, and each unsubscribe takes one away.
    entry->subscriptions.push_back({connectionId, queryId});
    return *entry;
}

QueryEntry* QueryRegistry::unsubscribe(const QString& connectionId, const QString& queryId) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        std::vector<QuerySubscription>& subscriptions = (*it)->subscriptions;
        const auto watch =
            std::find_if(subscriptions.begin(), subscriptions.end(), [&](const QuerySubscription& s) {
                return s.connectionId == connectionId && s.queryId == queryId;
            });
        if (watch == subscriptions.end())
            continue;
        subscriptions.erase(watch);
        if (!subscriptions.empty())
            return it->get();
        // The erase invalidates the iterator, so the loop must be left at once. Null thus means
        // either that the entry went or that no watch matched.
        m_entries.erase(it);
        return nullptr;
    }
    return nullptr;
}

std::vector<QString> QueryRegistry::unsubscribeAll(const QString& connectionId) {
    std::vector<QString> removed;
    for (const std::unique_ptr<QueryEntry>& entry : m_entries) {
        std::erase_if(entry->subscriptions,
                      [&](const QuerySubscription& s) { return s.connectionId == connectionId; });
        // The key is computed from the entry itself, so it is collected before the entries are
        // erased below.
        if (entry->subscriptions.empty())
            removed.push_back(entry->key());
    }
    std::erase_if(m_entries,
                  [](const std::unique_ptr<QueryEntry>& entry) { return entry->subscriptions.empty(); });
    return removed;
}

std::vector<QueryEntry*> QueryRegistry::entries() {
    std::vector<QueryEntry*> all;
    for (const std::unique_ptr<QueryEntry>& entry : m_entries)
        all.push_back(entry.get());
    return all;
}

QueryEntry* QueryRegistry::find(const QString& key) {
    for (const std::unique_ptr<QueryEntry>& entry : m_entries)
        if (entry->key() == key)
            return entry.get();
    return nullptr;
}

} // namespace brixo
