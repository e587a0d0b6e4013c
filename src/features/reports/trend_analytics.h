#pragma once

#include "features/reports/report_records.h"

#include <QDateTime>
#include <vector>

namespace brixo {

// The share of the range's sale totals that the first three rows of the best sellers bring (fewer when
// fewer were sold); 0 while the total is not above 0, and not capped at 100.
[[nodiscard]] SalesConcentration salesConcentration(const std::vector<TopProductRow>& bestSellers,
                                                    const SalesReport& summary);

// Each day with sales, in the profit rows' order, with that day's expenses as its fixed cost. Days with
// expenses and no sales have no row.
[[nodiscard]] std::vector<BreakEvenDay> breakEvenDays(const std::vector<DailyProfitRow>& profitByDay,
                                                      const std::vector<DailyExpenseRow>& expensesByDay);

// The least-squares line over the days with sales (x = their position, days without sales skipped), its
// fit, seven days ahead and the next day, week and month, projections below 0 raised to 0. Fewer than two
// days give no line and horizons of 0 dated `now`.
[[nodiscard]] SalesProjection projectSales(const std::vector<DailySalesRow>& days, const QDateTime& now);

} // namespace brixo
