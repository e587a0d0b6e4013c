/*
 * Builds the entries of a projection chart and puts a direction and a word to its slope. Days
 * without sales are dropped first, and the fitted line is then evaluated at each remaining day's
 * position in the list, not at its calendar distance.
 */
#include "features/reports/projection_series.h"

#include <algorithm>

namespace brixo {

std::optional<ProjectionSeries> projectionSeries(const SalesProjection& projection, int days) {
    std::vector<ProjectionPoint> history;
    std::copy_if(projection.points.begin(), projection.points.end(), std::back_inserter(history),
                 [](const ProjectionPoint& point) { return point.actual > 0; });
    if (projection.points.size() < 2 || history.size() < 2)
        return std::nullopt;

    ProjectionSeries series;
    series.history = int(history.size());
    series.slope = projection.slope;
    series.rSquared = projection.rSquared;
    const auto fitted = [&](int x) { return projection.slope * double(x) + projection.intercept; };
    for (int i = 0; i < series.history; ++i)
        series.entries.push_back({history[size_t(i)].date, history[size_t(i)].actual, fitted(i)});
    const QDateTime last = history.back().date;
    // The days ahead continue the positions of the history: with 3 real days at 0, 1 and 2, the
    // first day ahead is evaluated at 3. A count of 0 or less adds none.
    for (int k = 1; k <= days; ++k)
        series.entries.push_back({last.addSecs(qint64(k) * 86400), 0.0, std::max(0.0, fitted(series.history - 1 + k))});

    // There is a last entry to read, since at least two history days were required above.
    series.lastProjected = series.entries.back().projected.value_or(0.0);
    for (const ProjectionPoint& entry : series.entries) {
        if (entry.actual > 0)
            series.largest = std::max(series.largest, entry.actual);
        if (entry.projected.value_or(0.0) > 0)
            series.largest = std::max(series.largest, *entry.projected);
    }
    return series;
}

SalesTrend salesTrend(double slope) {
    if (slope > 0)
        return SalesTrend::rising;
    return slope < 0 ? SalesTrend::falling : SalesTrend::flat;
}

QString salesTrendWord(SalesTrend trend) {
    switch (trend) {
    case SalesTrend::rising:
        return QStringLiteral("creciente");
    case SalesTrend::falling:
        return QStringLiteral("decreciente");
    case SalesTrend::flat:
        break;
    }
    return QStringLiteral("estable");
}

} // namespace brixo
