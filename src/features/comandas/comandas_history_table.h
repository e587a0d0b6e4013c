#pragma once

#include "core/components/sortable_table.h"
#include "data/models/comanda_history_entry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace brixo {

class AppLocalizations;

// A row of the history's table: one entry of the queried list, which the history's model keeps for as long
// as the table shows it, so that copying or comparing a row costs a pointer, not the entry and its products.
using HistoryRow = const ComandaHistoryEntry*;

// What a search compares of one entry, lower-cased once per queried list so that a keystroke only compares:
// the product names, the cart and owner names and the id, joined by a character no typed text holds, so
// that a keystroke searches one text per entry. Kept in UTF-8, where a byte search finds a text exactly
// where a search of its characters would, and runs several times faster than one over UTF-16.
struct HistorySearchTexts {
    std::string texts;
    std::string turnNumber;
};
// The lower-cased UTF-8 form of the names many entries share (products, carts, owners), made once per list.
class LowerCaseNames {
public:
    [[nodiscard]] const std::string& of(const QString& name);

private:
    QHash<QString, std::string> m_lowered;
};
[[nodiscard]] HistorySearchTexts searchTexts(const ComandaHistoryEntry& entry, LowerCaseNames& names);
// The query as the search compares it: trimmed, lower-cased and in UTF-8; empty keeps everything.
struct HistorySearchNeedle {
    std::string text;
    bool spansTexts = false; // holds the separator of the texts: only a text holding it could match
};
[[nodiscard]] HistorySearchNeedle searchNeedle(const QString& query);
// In a product, cart or owner name or the id, or a turn number equal to it ("12" keeps 12, not 112).
[[nodiscard]] bool matchesSearch(const HistorySearchTexts& texts, const HistorySearchNeedle& needle);

// The entries that match the query, in their order. A blank query keeps everything.
[[nodiscard]] std::vector<ComandaHistoryEntry> applySearch(std::vector<ComandaHistoryEntry> entries,
                                                           const QString& query);

// The eight columns: order (turn number, 0 without one), date, area, origin cart, status (stored name),
// user, turn start (the epoch without a turn) and sale; opened newest first.
[[nodiscard]] SortableTable<HistoryRow> historyTable(const AppLocalizations& texts);
[[nodiscard]] QString historyCellText(const HistoryRow& row, int column);

} // namespace brixo
