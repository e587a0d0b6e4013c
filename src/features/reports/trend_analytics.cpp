/*
 * Works out three figures from report rows already read: the weight of the top products, the daily
 * result after expenses and a straight-line sales forecast. The functions are independent of each
 * other and keep nothing between calls. They take the rows in the order given, so the best sellers
 * must come ranked and the daily sales oldest first.
 */
#include "features/reports/trend_analytics.h"

#include <QHash>
#include <algorithm>

namespace brixo {

namespace {

constexpr int daysAhead = 7;
constexpr qint64 secondsPerDay = 86400;

} // namespace

SalesConcentration salesConcentration(const std::vector<TopProductRow>& bestSellers,
                                      const SalesReport& summary) {
    // The minimum keeps the end iterator inside a list of fewer than three rows.
    const auto topThree = bestSellers.begin() + std::min<std::ptrdiff_t>(3, std::ssize(bestSellers));
    SalesConcentration result;
    for (auto row = bestSellers.begin(); row != topThree; ++row)
        result.topRevenue += row->revenue;
    result.totalRevenue = summary.totalSales;
    // Top revenues of 50, 30 and 20 against a total of 400 give 25.
    result.pct = result.totalRevenue > 0 ? result.topRevenue / result.totalRevenue * 100 : 0.0;
    return result;
}

std::vector<BreakEvenDay> breakEvenDays(const std::vector<DailyProfitRow>& profitByDay,
                                        const std::vector<DailyExpenseRow>& expensesByDay) {
    QHash<QDate, double> expenses;
    // Keyed by calendar date without the time, so several rows of one day add up and still match
    // the profit row.
    for (const DailyExpenseRow& day : expensesByDay)
        expenses[day.date.date()] += day.total;
    std::vector<BreakEvenDay> days;
    days.reserve(profitByDay.size());
    for (const DailyProfitRow& row : profitByDay) {
        const double fixedCost = expenses.value(row.date.date(), 0.0);
        // With revenue 100, cost 60, profit 40 and expenses 10, the total cost is 70 and the
        // profit 30.
        days.push_back({.date = row.date,
                        .revenue = row.revenue,
                        .variableCost = row.cost,
                        .fixedCost = fixedCost,
                        .totalCost = row.cost + fixedCost,
                        .profit = row.profit - fixedCost});
    }
    return days;
}

SalesProjection projectSales(const std::vector<DailySalesRow>& days, const QDateTime& now) {
    SalesProjection projection;
    const auto n = std::ssize(days);
    // One day alone would make the slope's divisor 1 * 0 - 0 * 0 = 0.
    if (n < 2) {
        for (const DailySalesRow& day : days)
            projection.points.push_back({day.date, day.total, std::nullopt});
        projection.nextDay = projection.nextWeek = projection.nextMonth = {now, 0.0};
        return projection;
    }
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const double x = double(i);
        const double y = days[size_t(i)].total;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    const double count = double(n);
    // Totals of 10, 20, 30 give sx 3, sy 60, sxy 80, sxx 5, so the slope is (240 - 180) / (15 - 9)
    // = 10 and the intercept (60 - 30) / 3 = 10.
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / count;
    const auto fitted = [&](double x) { return slope * x + intercept; };
    const double mean = sy / count;
    double ssRes = 0, ssTot = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const double y = days[size_t(i)].total;
        ssRes += (y - fitted(double(i))) * (y - fitted(double(i)));
        ssTot += (y - mean) * (y - mean);
    }
    projection.slope = slope;
    projection.intercept = intercept;
    // Equal totals on all days leave no variation to explain, and the division would be by zero.
    projection.rSquared = ssTot != 0 ? 1 - ssRes / ssTot : 0.0;

    // Fitted values of past days are stored as they are, even below 0; the floor applies to the
    // days ahead.
    for (std::ptrdiff_t i = 0; i < n; ++i)
        projection.points.push_back({days[size_t(i)].date, days[size_t(i)].total, fitted(double(i))});
    const QDateTime last = days.back().date;
    // Dates count from the last day with sales, not from `now`.
    const auto ahead = [&](qint64 seconds, double x) {
        return ProjectedValue{last.addSecs(seconds), std::max(0.0, fitted(x))};
    };
    for (int j = 1; j <= daysAhead; ++j) {
        const ProjectedValue value = ahead(j * secondsPerDay, double(n + j - 1));
        projection.points.push_back({value.date, 0.0, value.value});
    }
    // Positions start at 0, so the first day ahead is x = n. In the example above that is x = 3,
    // giving 40, and the week's x = 9 gives 100.
    projection.nextDay = ahead(secondsPerDay, count);
    projection.nextWeek = ahead(7 * secondsPerDay, count + 6);
    projection.nextMonth = ahead(30 * secondsPerDay, count + 29);
    return projection;
}

} // namespace brixo
