#pragma once

#include "core/components/list_drop.h"
#include "data/models/payment_method_model.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The ids with the one at `from` moved to its drop target; unchanged for a position outside the list.
[[nodiscard]] std::vector<QString> movedOrder(std::vector<QString> ids, int from, int slot);

[[nodiscard]] std::vector<QString> idsOf(const std::vector<PaymentMethodModel>& methods);

// The latest methods in the local order: the ordered ids still there first, then the methods the order
// does not know in their own order. Without an order, the methods as they are.
[[nodiscard]] std::vector<PaymentMethodModel> inLocalOrder(const std::vector<PaymentMethodModel>& latest,
                                                           const std::optional<std::vector<QString>>& order);

// The writes of a reorder pass over methods in their new order: a copy with sort order = position for
// each one whose sort order differs, in list order.
[[nodiscard]] std::vector<PaymentMethodModel> sortOrderWrites(const std::vector<PaymentMethodModel>& ordered);

} // namespace brixo
