#pragma once

#include "data/records/product.h"
#include "features/reports/report_records.h"

#include <vector>

namespace brixo {

// The recommendations' product lists, each over every product, active or not, in the list's order.
// Stock at or below the minimum (0 with a minimum of 0 included).
[[nodiscard]] std::vector<LowStockRow> lowStockRows(const std::vector<Product>& products);
// A minimum above 0 and stock above three times it and above 50.
[[nodiscard]] std::vector<OverstockRow> overstockRows(const std::vector<Product>& products);
// A buying price above 0 that the selling price does not exceed.
[[nodiscard]] std::vector<NegativeMarginRow> negativeMarginRows(const std::vector<Product>& products);

} // namespace brixo
