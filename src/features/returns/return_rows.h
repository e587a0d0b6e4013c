#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/list_filter_records.h"
#include "data/records/sale_return.h"
#include "data/records/user.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// Date, return, sale, reason, total; opened newest first. The reason sorts and exports by its label.
[[nodiscard]] SortableTable<SaleReturn> returnsTable(const AppLocalizations& texts);
[[nodiscard]] QString returnCellText(const SaleReturn& saleReturn, int column);

// "Fecha", "Motivo", "Usuario" and "Búsqueda" of the filter. `users` is none while the list loads or failed:
// the user entry then reads "#" + id; once loaded, the user's name, or no entry for an unknown id.
[[nodiscard]] QString returnsFilterDescription(const AppLocalizations& texts, const ReturnsFilterRecord& filter,
                                               const std::optional<std::vector<User>>& users);

// The detail's rows: id, createdAt, saleId, reason (label), notes (absent without), total ("$" and exactly
// two decimals, no grouping).
[[nodiscard]] QVariantMap returnDetail(const SaleReturn& saleReturn);

} // namespace brixo
