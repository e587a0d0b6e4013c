#pragma once

#include "features/reports/report_records.h"

#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;

enum class RecommendationPriority { high, medium, low };

struct Recommendation {
    RecommendationPriority priority = RecommendationPriority::low;
    QString title;
    QString description;
    QString icon; // a Material icon name

    friend bool operator==(const Recommendation&, const Recommendation&) = default;
};

// Everything the rules read: the range's figures and the once-read counts.
struct RecommendationInputs {
    SalesGrowth growth;
    SalesConcentration concentration;
    std::vector<DeadStockRow> deadStock;
    ReturnsSummary returns;
    std::vector<ExpenseCategoryRow> expenses; // largest total first
    std::vector<WeekdaySalesRow> weekdays;    // Sunday first
    std::vector<SellerSalesRow> sellers;
    SalesProjection projection;
    ProfitReport profit;
    SalesReport sales;
    std::vector<TopProductRow> topProducts; // most units first
    std::vector<LowStockRow> lowStock;
    std::vector<OverstockRow> overstock;
    std::vector<NegativeMarginRow> negativeMargin;
    qint64 customers = 0;
    qint64 suppliers = 0;
    qint64 users = 0;
    std::vector<TopCustomerRow> topCustomers; // largest amount spent first
    CustomerStats customerStats;
};

// x with exactly `decimals` decimals, halves rounded away from zero.
[[nodiscard]] QString fixedText(double x, int decimals);

// The advice cards: rules 1 to 19 in order, the all-good card when none applies, then high before medium
// before low, keeping the rule order within a priority.
[[nodiscard]] std::vector<Recommendation> recommend(const RecommendationInputs& inputs,
                                                    const AppLocalizations& texts);

} // namespace brixo
