#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/list_filter_records.h"
#include "data/records/purchase.h"
#include "data/records/user.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// A purchase with the name of the user who recorded it, empty when the user is not in this PC's list.
struct PurchaseRow {
    Purchase purchase;
    QString userName;
    bool operator==(const PurchaseRow&) const = default;
};

// The purchases with their users' names.
[[nodiscard]] std::vector<PurchaseRow> purchaseRows(const std::vector<Purchase>& purchases,
                                                    const std::vector<User>& users);

// Date, ID, user, total, notes; opened newest first. A missing user or notes sorts and exports as "".
[[nodiscard]] SortableTable<PurchaseRow> purchasesTable(const AppLocalizations& texts);
[[nodiscard]] QString purchaseCellText(const PurchaseRow& row, int column);

// "Fecha", "Usuario" and "Búsqueda" of the filter. `users` is none while the list loads or failed: the user
// entry then reads "#" + id; once loaded, the user's name, or no entry for an unknown id.
[[nodiscard]] QString purchasesFilterDescription(const AppLocalizations& texts,
                                                 const PurchasesFilterRecord& filter,
                                                 const std::optional<std::vector<User>>& users);

} // namespace brixo
