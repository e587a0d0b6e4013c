#pragma once

#include "data/records/record_json.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// What changed between two results of one live query, matched by row id.
struct QueryDelta {
    std::vector<Json> added;
    std::vector<Json> updated;
    std::vector<QString> removed;

    [[nodiscard]] std::size_t changes() const { return added.size() + updated.size() + removed.size(); }
};

// The text form of a row's non-null "id" (a number's digits); none for a row without one.
[[nodiscard]] std::optional<QString> rowId(const Json& row);
// Rows without an id are left out; of two rows sharing an id the later counts, at the earlier's place.
[[nodiscard]] QueryDelta computeDelta(const std::vector<Json>& oldRows, const std::vector<Json>& newRows);
// The ids of the rows in order, repeats kept, rows without an id skipped.
[[nodiscard]] Json orderedIds(const std::vector<Json>& rows);
// Whether every watcher gets the whole new result: rows without ids whose text changed, or a change that
// empties the result or touches more than half of it.
[[nodiscard]] bool needsFullUpdate(const std::vector<Json>& oldRows, const std::vector<Json>& newRows,
                                   const QueryDelta& delta);

} // namespace brixo
