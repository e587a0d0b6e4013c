#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/stock_item_names.h"
#include "data/records/merma.h"

#include <QString>
#include <memory>
#include <vector>

namespace brixo {

class AppLocalizations;

// A waste record with its item's name ("Desconocido" when the item is gone) and its search texts,
// lower-cased once per emission.
struct MermaRow {
    QString entityName;
    Merma merma;
    QString searchText;
};
using MermaListRow = std::shared_ptr<const MermaRow>;

[[nodiscard]] std::vector<MermaListRow> joinMermas(std::vector<Merma> mermas, const StockItemNames& names);
// The rows whose description, reason label, stored reason name, item kind label, item name, id or item
// id holds the lower-cased search text (not trimmed); "damaged" finds them in every language.
[[nodiscard]] std::vector<MermaListRow> searchMermas(const std::vector<MermaListRow>& rows,
                                                     const QString& searchQuery);

// Date, id, reason, kind, item, quantity, description; opened newest first.
[[nodiscard]] SortableTable<MermaListRow> mermasTable(const AppLocalizations& texts);
[[nodiscard]] QString mermaCellText(const MermaListRow& row, int column);

} // namespace brixo
