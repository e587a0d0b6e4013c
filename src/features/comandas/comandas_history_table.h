#pragma once

#include "core/components/sortable_table.h"
#include "data/models/comanda_history_entry.h"

#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;

[[nodiscard]] size_t qHash(const ComandaHistoryEntry& entry, size_t seed = 0);

// The entries that match the trimmed, lower-cased query: in a product, cart or owner name or the id, or
// a turn number equal to it ("12" keeps 12, not 112). A blank query keeps everything.
[[nodiscard]] std::vector<ComandaHistoryEntry> applySearch(std::vector<ComandaHistoryEntry> entries,
                                                           const QString& query);

// The eight columns: order (turn number, 0 without one), date, area, origin cart, status (stored name),
// user, turn start (the epoch without a turn) and sale; opened newest first.
[[nodiscard]] SortableTable<ComandaHistoryEntry> historyTable(const AppLocalizations& texts);
[[nodiscard]] QString historyCellText(const ComandaHistoryEntry& entry, int column);

} // namespace brixo
