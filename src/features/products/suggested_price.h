#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <optional>
#include <vector>

namespace brixo {
struct FixedExpense;
class RepositoryProviders;
} // namespace brixo

namespace brixo::products {

// What a new product's suggested sale price is worked out from: the fixed costs each sale must cover and
// the business's margin over the last 30 days.
struct SuggestedPriceData {
    double fixedCostPerSale = 0;
    // A fraction of revenue within 0.01 and 0.95, or 0.30 without revenue.
    double margin = 0.30;

    friend bool operator==(const SuggestedPriceData&, const SuggestedPriceData&) = default;
};

// The month's share of the active expenses; an interval of 0 or less adds nothing.
[[nodiscard]] double monthlyFixedCost(const std::vector<FixedExpense>& expenses);
[[nodiscard]] SuggestedPriceData suggestedPriceData(double monthlyCost, qint64 salesCount, double revenue,
                                                    double profit);
// (buy + fixed cost per sale) ÷ (1 − margin) to two decimals; nothing for a buy price of 0 or less.
[[nodiscard]] std::optional<double> suggestedSalePrice(double buy, const SuggestedPriceData& data);
// The two-decimal text of the exact binary value read back, an exact tie going away from zero: 8.125 gives
// 8.13 where printf's "%.2f" gives 8.12, and 2.675 (stored just below) gives 2.67.
[[nodiscard]] double twoDecimalsTiesAway(double value);

// Reads the active fixed expenses, then the 30 days' sales count, then their revenue and profit, ending now.
[[nodiscard]] QCoro::Task<SuggestedPriceData> loadSuggestedPriceData(RepositoryProviders& repositories,
                                                                     QDateTime now);

} // namespace brixo::products
