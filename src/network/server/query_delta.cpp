/*
 * Works out what changed between two results of one query. computeDelta indexes both row lists by
 * id and compares them, and needsFullUpdate then takes that delta and judges whether sending it is
 * worthwhile. Rows without ids are invisible to the delta, so needsFullUpdate compares them as
 * text.
 */
#include "network/server/query_delta.h"

#include "network/commands/json_compare.h"

#include <QHash>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace brixo {

namespace {

// Rows by id in first-seen order; a repeated id takes the later row.
class RowIndex {
public:
    explicit RowIndex(const std::vector<Json>& rows) {
        for (const Json& row : rows) {
            std::optional<QString> id = rowId(row);
            if (!id)
                continue;
            const auto known = m_positions.constFind(*id);
            if (known != m_positions.cend()) {
                // Only the pointer is replaced, so the row keeps its first position.
                m_rows[*known].second = &row;
                continue;
            }
            // The size before the append is the new row's position, and the id is copied here
            // before the next line moves it away.
            m_positions.insert(*id, m_rows.size());
            m_rows.emplace_back(std::move(*id), &row);
        }
    }

    [[nodiscard]] const std::vector<std::pair<QString, const Json*>>& rows() const { return m_rows; }
    [[nodiscard]] const Json* find(const QString& id) const {
        const auto it = m_positions.constFind(id);
        return it == m_positions.cend() ? nullptr : m_rows[*it].second;
    }

private:
    // Points into the caller's vector, which must outlive the index and stay unchanged.
    std::vector<std::pair<QString, const Json*>> m_rows;
    QHash<QString, std::size_t> m_positions;
};

// Tests for the key alone, so a null id counts here although rowId gives none for it.
bool holdsIdKey(const Json& row) {
    return row.is_object() && row.contains("id");
}

QString jsonText(const std::vector<Json>& rows) {
    std::string text;
    for (const Json& row : rows)
        text += row.dump() + ',';
    return QString::fromStdString(text);
}

} // namespace

std::optional<QString> rowId(const Json& row) {
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find("id");
    if (it == row.end() || it->is_null())
        return std::nullopt;
    // The number 7 and the string "7" both become the id "7".
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

QueryDelta computeDelta(const std::vector<Json>& oldRows, const std::vector<Json>& newRows) {
    const RowIndex before(oldRows);
    const RowIndex after(newRows);
    QueryDelta delta;
    // Added and updated rows follow the new order, removed ids the old one.
    for (const auto& [id, row] : after.rows()) {
        const Json* old = before.find(id);
        if (!old)
            delta.added.push_back(*row);
        else if (!sameJson(*old, *row))
            delta.updated.push_back(*row);
    }
    for (const auto& [id, row] : before.rows())
        if (!after.find(id))
            delta.removed.push_back(id);
    return delta;
}

Json orderedIds(const std::vector<Json>& rows) {
    Json ids = Json::array();
    for (const Json& row : rows)
        if (const std::optional<QString> id = rowId(row))
            ids.push_back(id->toStdString());
    return ids;
}

bool needsFullUpdate(const std::vector<Json>& oldRows, const std::vector<Json>& newRows,
                     const QueryDelta& delta) {
    const bool withoutIds = std::none_of(newRows.begin(), newRows.end(), holdsIdKey) &&
                            std::none_of(oldRows.begin(), oldRows.end(), holdsIdKey);
    if (withoutIds && (oldRows.size() != newRows.size() || jsonText(oldRows) != jsonText(newRows)))
        return true;
    const std::size_t changes = delta.changes();
    // Of 10 new rows, 5 changes still go as a delta and 6 do not. Removals count as well.
    return changes > 0 && (newRows.empty() || double(changes) > double(newRows.size()) / 2.0);
}

} // namespace brixo
