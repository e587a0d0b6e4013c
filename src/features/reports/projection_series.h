#pragma once

#include "features/reports/report_records.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// What a projection chart draws for a horizon: the days with real sales, each with the fitted line's value
// there, then the days ahead with the line's value, raised to 0 when it falls below.
struct ProjectionSeries {
    std::vector<ProjectionPoint> entries;
    int history = 0;           // the leading entries with real sales
    double slope = 0.0;
    double rSquared = 0.0;
    double lastProjected = 0.0; // of the last entry
    double largest = 0.0;       // of the values above 0, actual or projected; 0 when there is none
};

// None when the projection has fewer than two points or fewer than two days with sales above 0.
[[nodiscard]] std::optional<ProjectionSeries> projectionSeries(const SalesProjection& projection, int days);

enum class SalesTrend { rising, falling, flat };
[[nodiscard]] SalesTrend salesTrend(double slope);
// "creciente", "decreciente", "estable": the same words in every language.
[[nodiscard]] QString salesTrendWord(SalesTrend trend);

} // namespace brixo
