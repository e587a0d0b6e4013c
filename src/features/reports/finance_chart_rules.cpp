/*
 * Computes the figures, axes, labels and bars of the finance charts from report rows, without
 * drawing anything. For the profit chart, profitTrendLargest supplies the value from which
 * profitTrendAxes scales its y axis. clearAxisLabels then suits labels to an axis of a given pixel
 * length, and the break-even and expense functions stand on their own.
 */
#include "features/reports/finance_chart_rules.h"

#include "features/reports/report_rules.h"
#include "features/reports/sales_report_rules.h"

#include <algorithm>
#include <cmath>

namespace brixo {

// Seven days run from 0 to 6; zero days give 0 to 0, not a negative end.
DayRange dayRange(int days) {
    if (days == 1)
        return {-0.5, 0.5};
    return {0, double(std::max(0, days - 1))};
}

BreakEvenFigures breakEvenFigures(const std::vector<BreakEvenDay>& days) {
    BreakEvenFigures figures;
    // Returning early avoids dividing by zero days and leaves the defaults, with above true.
    if (days.empty())
        return figures;
    double revenue = 0;
    double totalCost = 0;
    double fixedCost = 0;
    for (const BreakEvenDay& day : days) {
        figures.largest = std::max({figures.largest, std::abs(day.revenue), std::abs(day.totalCost)});
        revenue += day.revenue;
        totalCost += day.totalCost;
        fixedCost += day.fixedCost;
    }
    const double n = double(days.size());
    figures.meanRevenue = revenue / n;
    figures.meanTotalCost = totalCost / n;
    figures.meanFixedCost = fixedCost / n;
    // Equal means count as above. Revenues of 100 and 300 against costs of 150 each give means of
    // 200 and 150, hence a margin of 25.
    figures.above = figures.meanRevenue >= figures.meanTotalCost;
    // Without positive mean revenue the margin stays 0, as the division would fail or flip its
    // sign.
    if (figures.meanRevenue > 0)
        figures.marginPct = (figures.meanRevenue - figures.meanTotalCost) / figures.meanRevenue * 100.0;
    return figures;
}

QString breakEvenChip(const BreakEvenFigures& figures) {
    const QString pct = report_texts::percent(figures.marginPct);
    return figures.above
               ? QStringLiteral("Sobre el punto de equilibrio (") + pct + QStringLiteral(" margen)")
               : QStringLiteral("Bajo el punto de equilibrio (") + pct + QStringLiteral(" déficit)");
}

double profitTrendLargest(const std::vector<DailyProfitRow>& days) {
    double largest = 0;
    for (const DailyProfitRow& day : days)
        largest = std::max({largest, std::abs(day.revenue), std::abs(day.cost), std::abs(day.profit)});
    return largest;
}

// With a largest value of 300 the axis runs from -330 to 345, the interval is 100, and the left
// labels are -330, then -300 to 300 by hundreds, then 345.
ProfitTrendAxes profitTrendAxes(int days, double largest) {
    ProfitTrendAxes axes;
    axes.x = dayRange(days);
    axes.yMin = -1.1 * largest;
    axes.yMax = 1.15 * largest;
    if (largest > 0) {
        axes.yInterval = largest / 3;
        // The multiples of a third inside the axis, each taken from the largest value rather than summed,
        // so that -m, 0 and m come out exact.
        const double tolerance = axes.yInterval * 1e-9;
        axes.leftLabels.push_back(axes.yMin);
        // The ends lie at -3.3 and 3.45 intervals, so k runs from -3 to 3 for any positive largest
        // value.
        const int first = int(std::ceil(axes.yMin / axes.yInterval - 1e-9));
        const int last = int(std::floor(axes.yMax / axes.yInterval + 1e-9));
        for (int k = first; k <= last; ++k) {
            const double value = k * largest / 3;
            if (value > axes.yMin + tolerance && value < axes.yMax - tolerance)
                axes.leftLabels.push_back(value);
        }
        axes.leftLabels.push_back(axes.yMax);
    } else {
        axes.leftLabels.push_back(0);
    }
    // Twelve days give a step of 3 and the labels 0, 3, 6 and 9; day 11 is added below.
    const int step = std::max(1, int(std::ceil(double(days) / 5.0)));
    for (int i = 0; i < days; i += step)
        axes.bottomLabels.push_back(i);
    // The test for days comes first because back() needs a label to exist.
    if (days > 0 && axes.bottomLabels.back() != days - 1)
        axes.bottomLabels.push_back(days - 1);
    return axes;
}

std::vector<double> clearAxisLabels(const std::vector<double>& labels, double min, double max, double length,
                                    double gap) {
    // An axis without extent has no scale to divide by, so its labels come back unfiltered.
    if (max <= min || length <= 0)
        return labels;
    // Axis units per pixel turn the gap into axis units. On 0 to 100 over 200 px, a gap of 20 px
    // is 10 units: a label at 5 is dropped and one at 10 stays.
    const double perPixel = (max - min) / length;
    const double tolerance = perPixel * 1e-6;
    std::vector<double> shown;
    for (const double value : labels) {
        // Ends are matched within a millionth of a pixel, so rounding in a computed label does not
        // cost it its place.
        const bool end = std::abs(value - min) <= tolerance || std::abs(value - max) <= tolerance;
        if (end || (value - min >= gap * perPixel && max - value >= gap * perPixel))
            shown.push_back(value);
    }
    return shown;
}

// Two passes are needed, because each bar depends on the final largest value and sum. Totals of 50
// and 150 are filled against 150 but share 200.
ExpenseBars expenseBars(const std::vector<ExpenseCategoryRow>& rows) {
    ExpenseBars result;
    for (const ExpenseCategoryRow& row : rows) {
        result.largest = std::max(result.largest, row.total);
        result.sum += row.total;
    }
    for (const ExpenseCategoryRow& row : rows)
        result.bars.push_back(
            {barFill(row.total, result.largest), report_texts::shareTitle(row.total, result.sum)});
    return result;
}

} // namespace brixo
