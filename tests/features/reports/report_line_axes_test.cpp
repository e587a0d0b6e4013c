/*
 * Checks two helpers of the line charts with plain values: one derives the axis limits and label
 * positions from the number of entries and the largest value, the other turns a position on the
 * bottom axis into a day and month.
 */
#include "features/reports/report_line_axes.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// In these cases the top lies 15 % above the largest value and the interval is a quarter of it:
// 1000 gives 1150 and 250. The top is also the last left label. Bottom labels are entries over
// divisions apart, rounded up: 31 / 5 gives 7.
TEST(ReportLineAxesTest, AxesRunFromTheEntriesAndTheLargestValue) {
    const struct {
        const char* name;
        int entries;
        double largest;
        int divisions;
        double xMax;
        double yMax;
        double yInterval;
        std::vector<double> left;
        std::vector<int> bottom;
    } cases[] = {
        {"a month of days", 31, 1000, 5, 30, 1150, 250, {0, 250, 500, 750, 1000, 1150}, {0, 7, 14, 21, 28}},
        {"a projection", 37, 1000, 6, 36, 1150, 250, {0, 250, 500, 750, 1000, 1150}, {0, 7, 14, 21, 28, 35}},
        {"one day", 1, 80, 5, 0, 92, 20, {0, 20, 40, 60, 80, 92}, {0}},
        {"five days", 5, 4, 5, 4, 4.6, 1, {0, 1, 2, 3, 4, 4.6}, {0, 1, 2, 3, 4}},
        {"nothing sold", 3, 0, 5, 2, 0, 0, {0}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportLineAxes axes = reportLineAxes(c.entries, c.largest, c.divisions);
        EXPECT_EQ(axes.xMax, c.xMax);
        EXPECT_DOUBLE_EQ(axes.yMax, c.yMax);
        EXPECT_DOUBLE_EQ(axes.yInterval, c.yInterval);
        // Asserted first, because the loop indexes both lists.
        ASSERT_EQ(axes.leftLabels.size(), c.left.size());
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_DOUBLE_EQ(axes.leftLabels[i], c.left[i]) << i;
        EXPECT_EQ(axes.bottomLabels, c.bottom);
    }
}

TEST(ReportLineAxesTest, BottomLabelsReadDayAndMonthInsideTheEntriesOnly) {
    const std::vector<QDateTime> dates{QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                                       QDateTime(QDate(2026, 12, 25), QTime(0, 0))};
    const struct {
        double x;
        QString label;
    } cases[] = {{0, "5/3"}, {0.4, "5/3"}, {0.6, "25/12"}, {1, "25/12"}, {-0.6, ""}, {1.5, ""}, {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(bottomLabel(dates, c.x), c.label) << c.x;
    EXPECT_EQ(bottomLabel({}, 0), "");
}

} // namespace
} // namespace brixo
