/*
 * Checks the series behind the sales projection chart and the columns of sales by weekday. Daily
 * totals go through projectSales(), which gives a slope and an intercept, and projectionSeries()
 * turns these into history entries followed by the requested number of days ahead. History entries
 * carry actual and fitted values, while days ahead are held at 0 or above. The weekday test is
 * separate and covers order, gaps and heights.
 */
#include "features/reports/projection_series.h"
#include "features/reports/sales_report_rules.h"
#include "features/reports/trend_analytics.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

QDateTime march(int day) {
    return QDateTime(QDate(2026, 3, day), QTime(0, 0));
}

// The projection of days with these totals, from 1 March on.
SalesProjection projectionOf(const std::vector<double>& totals) {
    // Position sets the date: {10, 0, 40} becomes 1, 2 and 3 March, with a row for the day at 0 as
    // well.
    std::vector<DailySalesRow> days;
    for (std::size_t i = 0; i < totals.size(); ++i)
        days.push_back({1, march(int(i) + 1), totals[i]});
    return projectSales(days, march(28));
}

// A missing projected value becomes -1, which none of the horizon cases expects, so a gap there
// shows up as a mismatch.
std::vector<double> projectedOf(const ProjectionSeries& series) {
    std::vector<double> values;
    for (const ProjectionPoint& entry : series.entries)
        values.push_back(entry.projected.value_or(-1));
    return values;
}

TEST(ProjectionSeriesTest, TwoDaysWithSalesAreNeeded) {
    // What counts is days with sales and not rows, so {40, 0} has two rows but is still one day
    // short.
    const struct {
        const char* name;
        std::vector<double> totals;
    } cases[] = {{"no days", {}}, {"one day", {40}}, {"two days, one of them at 0", {40, 0}}};
    for (const auto& c : cases)
        EXPECT_FALSE(projectionSeries(projectionOf(c.totals), 7)) << c.name;
}

TEST(ProjectionSeriesTest, TheHistoryIsTheDaysWithSalesAtTheirOwnIndex) {
    // 2 March's sales came to 0: the history is 1 and 3 March at x 0 and 1, on the fit of all three rows.
    const SalesProjection projection = projectionOf({10, 0, 40});
    const auto series = projectionSeries(projection, 1);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->history, 2);
    ASSERT_EQ(series->entries.size(), 3u);
    EXPECT_EQ(series->entries[0].date, march(1));
    EXPECT_EQ(series->entries[1].date, march(3));
    EXPECT_EQ(series->entries[1].actual, 40);
    // The fitted values at x 0 and 1, then the day after the last day with sales.
    EXPECT_DOUBLE_EQ(*series->entries[0].projected, projection.intercept);
    // x is the place in the history and not the distance in days, so 3 March is at 1 although it
    // is two days after 1 March.
    EXPECT_DOUBLE_EQ(*series->entries[1].projected, projection.slope + projection.intercept);
    EXPECT_EQ(series->entries[2].date, march(4));
    EXPECT_EQ(series->entries[2].actual, 0);
}

TEST(ProjectionSeriesTest, HorizonsRunOnFromTheLastDayAndStopAtZero) {
    // The falling case has slope -10 and intercept 30: x 3 gives 0, x 4 would give -10 and is held
    // at 0. Its largest value, 30, comes from the history, whereas in the rising case the
    // projected 40 is the largest.
    const struct {
        const char* name;
        std::vector<double> totals;
        int days;
        std::vector<double> projected;
        double lastProjected;
        double largest;
        SalesTrend trend;
    } cases[] = {
        {"rising, one day", {10, 20, 30}, 1, {10, 20, 30, 40}, 40, 40, SalesTrend::rising},
        {"falling to 0", {30, 20, 10}, 7, {30, 20, 10, 0, 0, 0, 0, 0, 0, 0}, 0, 30, SalesTrend::falling},
        {"flat", {25, 25}, 1, {25, 25, 25}, 25, 25, SalesTrend::flat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto series = projectionSeries(projectionOf(c.totals), c.days);
        ASSERT_TRUE(series);
        // History plus horizon: 3 + 7 gives 10 entries in the falling case. The assert also guards
        // the indexing below.
        ASSERT_EQ(series->entries.size(), c.projected.size());
        for (std::size_t i = 0; i < c.projected.size(); ++i)
            EXPECT_NEAR(projectedOf(*series)[i], c.projected[i], 1e-9) << i;
        EXPECT_NEAR(series->lastProjected, c.lastProjected, 1e-9);
        EXPECT_DOUBLE_EQ(series->largest, c.largest);
        EXPECT_EQ(salesTrend(series->slope), c.trend);
    }
    EXPECT_EQ(salesTrendWord(SalesTrend::rising), "creciente");
    EXPECT_EQ(salesTrendWord(SalesTrend::falling), "decreciente");
    EXPECT_EQ(salesTrendWord(SalesTrend::flat), "estable");
}

TEST(ProjectionSeriesTest, AMonthAheadAddsThirtyDailyEntries) {
    const auto series = projectionSeries(projectionOf({10, 20, 30, 40}), 30);
    ASSERT_TRUE(series);
    ASSERT_EQ(series->entries.size(), 34u);
    // Thirty steps of 86400 seconds lead from 4 March to 3 April. The step is in seconds, so a
    // clock change in between moves the expected time away from midnight.
    EXPECT_EQ(series->entries.back().date, march(4).addSecs(30 * 86400));
    // The last of 34 entries is at x 33, on a line with slope 10 and intercept 10, which gives
    // 340.
    EXPECT_EQ(series->entries.back().projected, 10 * 33 + 10);
}

TEST(ProjectionSeriesTest, TheFittedHistoryIsNotRaisedToZero) {
    // A fit that starts below 0: the history keeps it, only the days ahead are clamped.
    SalesProjection projection = projectionOf({1, 2});
    // Overwriting the fit gives -1 at x 0 and -6 at x 1, both kept as history. At x 2 the line
    // gives -11, which becomes 0 because that day lies ahead.
    projection.slope = -5;
    projection.intercept = -1;
    const auto series = projectionSeries(projection, 1);
    ASSERT_TRUE(series);
    EXPECT_EQ(projectedOf(*series), (std::vector<double>{-1, -6, 0}));
    EXPECT_EQ(series->largest, 2); // of the values above 0
}

TEST(WeekdayColumnsTest, ColumnsRunMondayToSundayWhateverTheRowsOrder) {
    // Weekdays count from 1 for Monday to 7 for Sunday. Sunday comes first here and four days have
    // no row, so both sorting and filling of gaps are tested.
    const std::vector<WeekdaySales> rows{{.count = 2, .total = 40, .weekday = 7},
                                         {.count = 3, .total = 100, .weekday = 1},
                                         {.count = 1, .total = 50, .weekday = 2}};
    const auto columns = weekdayColumns(rows, "en");
    std::vector<QString> labels;
    for (const WeekdayColumn& column : columns)
        labels.push_back(column.label);
    EXPECT_EQ(labels, (std::vector<QString>{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_EQ(columns[0].total, 100);
    // The largest total, 100, gets the full height of 120 and the others scale with it: 50 gives
    // 60 and 40 gives 48.
    EXPECT_EQ(columns[0].height, 120);
    EXPECT_EQ(columns[1].height, 60);
    EXPECT_EQ(columns[1].count, 1);
    // Wednesday has no row but still gets a column, with a count of 0 and a height of 2 instead of
    // 0.
    EXPECT_EQ(columns[2].height, 2);
    EXPECT_EQ(columns[2].count, 0);
    EXPECT_EQ(columns[6].total, 40);
    EXPECT_DOUBLE_EQ(columns[6].height, 48);
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(columns[size_t(day)].weekend, day >= 5) << day;
}

} // namespace
} // namespace brixo
