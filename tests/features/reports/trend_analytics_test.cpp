/*
 * Checks projectSales, which fits a straight line through the daily totals and extends it to the
 * next day, week and month. The tests build rows with daysOf, pass a fixed current time and
 * compare slope, intercept, R², points and horizons with values worked out by hand. With fewer
 * than two days there is no line, and the current time dates the horizons.
 */
#include "features/reports/trend_analytics.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

const QDateTime projectionStart(QDate(2026, 3, 2), QTime(0, 0));
const QDateTime projectionNow(QDate(2026, 6, 1), QTime(9, 30));

std::vector<DailySalesRow> daysOf(const std::vector<double>& totals) {
    std::vector<DailySalesRow> days;
    // Leaves a gap of a day between sales. The fit must count positions and not dates: 10, 20, 30
    // then has slope 10, where calendar days would give 5.
    for (size_t i = 0; i < totals.size(); ++i)
        days.push_back({.count = 1, .date = projectionStart.addDays(qint64(i) * 2), .total = totals[i]});
    return days;
}

TEST(SalesProjectionTest, FitsTheDaysWithSalesAndProjectsNoneBelowZero) {
    struct Case {
        const char* name;
        std::vector<double> totals;
        double slope, intercept, rSquared;
        std::vector<double> ahead; // the seven projected points
        double nextDay, nextWeek, nextMonth;
    };
    // Position 0 is the first day, so after three days the week ahead is position 9: 10 + 9 * 10 =
    // 100, and the month is position 32: 330. Falling reaches 0 at position 3 and stays there.
    const Case cases[] = {
        {"rising", {10, 20, 30}, 10, 10, 1, {40, 50, 60, 70, 80, 90, 100}, 40, 100, 330},
        {"falling", {30, 20, 10}, -10, 30, 1, {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"flat", {25, 25, 25, 25}, 0, 25, 0, {25, 25, 25, 25, 25, 25, 25}, 25, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DailySalesRow> days = daysOf(c.totals);
        const SalesProjection p = projectSales(days, projectionNow);
        EXPECT_DOUBLE_EQ(p.slope, c.slope);
        EXPECT_DOUBLE_EQ(p.intercept, c.intercept);
        EXPECT_DOUBLE_EQ(p.rSquared, c.rSquared);
        ASSERT_EQ(p.points.size(), days.size() + 7);
        for (size_t i = 0; i < days.size(); ++i) {
            EXPECT_EQ(p.points[i].date, days[i].date);
            EXPECT_EQ(p.points[i].actual, days[i].total);
            // A missing projection turns into -1, which none of the cases expects, so it fails the
            // comparison.
            EXPECT_DOUBLE_EQ(p.points[i].projected.value_or(-1), c.slope * double(i) + c.intercept);
        }
        const QDateTime last = days.back().date;
        for (size_t j = 0; j < 7; ++j) {
            const ProjectionPoint& point = p.points[days.size() + j];
            EXPECT_EQ(point.date, last.addSecs(qint64(j + 1) * 86400));
            EXPECT_EQ(point.actual, 0.0);
            EXPECT_DOUBLE_EQ(point.projected.value_or(-1), c.ahead[j]);
        }
        EXPECT_EQ(p.nextDay, (ProjectedValue{last.addSecs(86400), c.nextDay}));
        EXPECT_EQ(p.nextWeek, (ProjectedValue{last.addSecs(604800), c.nextWeek}));
        EXPECT_EQ(p.nextMonth, (ProjectedValue{last.addSecs(2592000), c.nextMonth}));
    }
}

TEST(SalesProjectionTest, FewerThanTwoDaysGiveNoLineAndHorizonsOfZeroDatedNow) {
    for (const std::vector<double>& totals : {std::vector<double>{}, std::vector<double>{42}}) {
        const SalesProjection p = projectSales(daysOf(totals), projectionNow);
        EXPECT_EQ(p.slope, 0.0);
        EXPECT_EQ(p.intercept, 0.0);
        EXPECT_EQ(p.rSquared, 0.0);
        ASSERT_EQ(p.points.size(), totals.size());
        if (!totals.empty()) {
            // The single day is still returned with its real total, but without a projected value.
            EXPECT_EQ(p.points[0], (ProjectionPoint{projectionStart, 42, std::nullopt}));
        }
        for (const ProjectedValue& horizon : {p.nextDay, p.nextWeek, p.nextMonth})
            EXPECT_EQ(horizon, (ProjectedValue{projectionNow, 0}));
    }
}

} // namespace
} // namespace brixo
