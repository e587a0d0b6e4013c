/*
 * Checks the arithmetic behind the finance charts without drawing: break-even figures and chip
 * text, axis ranges and labels, the largest profit value, and the expense bars. Each test feeds
 * small tables of rows to one or two functions and compares the results with numbers worked out by
 * hand. The tables lean on the edges: no rows, rows of zeros, negative amounts, a single day and a
 * plot without height.
 */
#include "features/reports/finance_chart_rules.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// Derives the two dependent values so that a case cannot contradict itself: day(100, 80, 45) has
// costs of 125 and a result of -25. The date stays null, as no case here looks at it.
BreakEvenDay day(double revenue, double variableCost, double fixedCost) {
    return {QDateTime(),
            revenue,
            variableCost,
            fixedCost,
            variableCost + fixedCost,
            revenue - variableCost - fixedCost};
}

// The chip compares mean revenue with mean costs. For 100 against 125 it reads (100 - 125) / 100 =
// -25.0%, while 300 against 100 gives 66.7%. Equal means count as above. When mean revenue is zero
// or negative the percentage is 0.0, so nothing is divided by it: the refund case has a mean of
// -15.
TEST(FinanceChartRulesTest, TheBreakEvenChipComparesTheMeans) {
    const struct {
        const char* name;
        std::vector<BreakEvenDay> days;
        // The largest magnitude among revenues and costs, so a revenue of -50 counts as 50.
        double largest;
        double meanFixed;
        bool above;
        QString chip;
    } cases[] = {
        {"revenue equal to the costs",
         {day(100, 60, 40), day(50, 50, 0)},
         100,
         20,
         true,
         "Sobre el punto de equilibrio (0.0% margen)"},
        {"a mean of 100 against 125",
         {day(100, 80, 45), day(100, 100, 25)},
         125,
         35,
         false,
         "Bajo el punto de equilibrio (-25.0% déficit)"},
        {"sales of nothing with expenses",
         {day(0, 0, 30), day(0, 0, 10)},
         30,
         20,
         false,
         "Bajo el punto de equilibrio (0.0% déficit)"},
        {"a margin with one decimal",
         {day(300, 100, 0)},
         300,
         0,
         true,
         "Sobre el punto de equilibrio (66.7% margen)"},
        {"nothing at all",
         {day(0, 0, 0), day(0, 0, 0)},
         0,
         0,
         true,
         "Sobre el punto de equilibrio (0.0% margen)"},
        {"a refund larger than the day's sales",
         {day(-50, 0, 0), day(20, 0, 0)},
         50,
         0,
         false,
         "Bajo el punto de equilibrio (0.0% déficit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BreakEvenFigures figures = breakEvenFigures(c.days);
        EXPECT_DOUBLE_EQ(figures.largest, c.largest);
        EXPECT_DOUBLE_EQ(figures.meanFixedCost, c.meanFixed);
        EXPECT_EQ(figures.above, c.above);
        EXPECT_EQ(breakEvenChip(figures), c.chip);
    }
}

TEST(FinanceChartRulesTest, TheFixedCostLevelIsTheMeanNotTheLargest) {
    // (90 + 0 + 30) / 3 = 40: a day without fixed cost still counts in the divisor.
    EXPECT_DOUBLE_EQ(breakEvenFigures({day(10, 0, 90), day(10, 0, 0), day(10, 0, 30)}).meanFixedCost, 40);
    EXPECT_DOUBLE_EQ(breakEvenFigures({day(10, 0, 7.5)}).meanFixedCost, 7.5);
    // An empty list gives 0, without a division by the number of days.
    EXPECT_EQ(breakEvenFigures({}).largest, 0);
}

// The axis runs from -1.1 to 1.15 times the largest value: 200 gives -220 to 230. The left labels
// are both ends and each third from -200 to 200. The bottom labels are day indexes at an even
// step, 7 for 31 days and 3 for 11, with the last day added even off the step. A single day gets
// half a day on either side; a largest value of 0 leaves the one label 0.
TEST(FinanceChartRulesTest, TheProfitAxesLeaveRoomBelowZero) {
    const struct {
        const char* name;
        int days;
        double largest;
        DayRange x;
        double yMin;
        double yMax;
        std::vector<double> left;
        std::vector<int> bottom;
    } cases[] = {
        {"a largest value of 200 over a month",
         31,
         200,
         {0, 30},
         -220,
         230,
         {-220, -200, -400.0 / 3, -200.0 / 3, 0, 200.0 / 3, 400.0 / 3, 200, 230},
         {0, 7, 14, 21, 28, 30}},
        {"ten days, the last on a multiple",
         11,
         3,
         {0, 10},
         -3.3,
         3.45,
         {-3.3, -3, -2, -1, 0, 1, 2, 3, 3.45},
         {0, 3, 6, 9, 10}},
        {"five days, every one labelled",
         5,
         30,
         {0, 4},
         -33,
         34.5,
         {-33, -30, -20, -10, 0, 10, 20, 30, 34.5},
         {0, 1, 2, 3, 4}},
        {"one day in the middle",
         1,
         90,
         {-0.5, 0.5},
         -99,
         103.5,
         {-99, -90, -60, -30, 0, 30, 60, 90, 103.5},
         {0}},
        {"nothing to draw", 3, 0, {0, 2}, 0, 0, {0}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfitTrendAxes axes = profitTrendAxes(c.days, c.largest);
        EXPECT_EQ(axes.x, c.x);
        EXPECT_DOUBLE_EQ(axes.yMin, c.yMin);
        EXPECT_DOUBLE_EQ(axes.yMax, c.yMax);
        EXPECT_DOUBLE_EQ(axes.yInterval, c.largest / 3);
        ASSERT_EQ(axes.leftLabels.size(), c.left.size());
        // Thirds such as 200 / 3 have no exact binary form, so the labels are compared with a
        // tolerance.
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_NEAR(axes.leftLabels[i], c.left[i], 1e-9) << i;
        EXPECT_EQ(axes.bottomLabels, c.bottom);
    }
    EXPECT_NEAR(profitTrendAxes(31, 200).yInterval, 66.67, 0.005);
}

TEST(FinanceChartRulesTest, AxisLabelsStandClearOfTheAxisEnds) {
    // The profit axis of a largest value of 90: -99 and 103.5 at the ends, the thirds between them.
    const std::vector<double> labels{-99, -90, -60, -30, 0, 30, 60, 90, 103.5};
    // At 100 px the 202.5 units give about 0.49 px each. From -99 to -90 is then 4.4 px and from
    // 90 to 103.5 is 6.7 px, both under the 14 a label needs, so -90 and 90 go and the ends stay.
    // The third case makes the 9 units at the bottom just over 14 px. Without height nothing is
    // dropped.
    const struct {
        const char* name;
        double height;
        std::vector<double> shown;
    } cases[] = {
        {"tall enough for all", 400, labels},
        {"the ends crowd their neighbours", 100, {-99, -60, -30, 0, 30, 60, 103.5}},
        {"just clear of the bottom end", 14 * 202.5 / 9 * 1.001, labels},
        {"a plot of no height", 0, labels},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearAxisLabels(labels, -99, 103.5, c.height, 14), c.shown) << c.name;

    // A month of 31 days: every seventh day and the last; at 300 px day 28 sits on day 30.
    const std::vector<double> days{0, 7, 14, 21, 28, 30};
    EXPECT_EQ(clearAxisLabels(days, 0, 30, 300, 36), (std::vector<double>{0, 7, 14, 21, 30}));
    // At 800 px the two days between 28 and 30 take 53 px, more than the 36 asked for, so both
    // stay.
    EXPECT_EQ(clearAxisLabels(days, 0, 30, 800, 36), days);
    // A range of zero width on a plot of zero length must still return its one label.
    EXPECT_EQ(clearAxisLabels({0}, 0, 0, 0, 36), std::vector<double>{0});
}

TEST(FinanceChartRulesTest, TheLargestProfitValueIsTheLargestMagnitude) {
    const QDateTime d;
    // In each row the first number is the last less the third: 100 - 60 = 40, and 50 - (-200) =
    // 250. The result is the largest magnitude of the three over all rows, so -300 counts as 300.
    const struct {
        const char* name;
        std::vector<DailyProfitRow> days;
        double largest;
    } cases[] = {
        {"no day", {}, 0},
        {"days of nothing", {{0, d, 0, 0}, {0, d, 0, 0}}, 0},
        {"revenue above the rest", {{40, d, 60, 100}, {10, d, 5, 15}}, 100},
        {"a loss larger than the revenue", {{250, d, -200, 50}}, 250},
        {"a negative profit of a returned day", {{0, d, -300, -300}}, 300},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(profitTrendLargest(c.days), c.largest) << c.name;
}

TEST(FinanceChartRulesTest, ExpenseBarsFillAgainstTheLargestAndShareTheSum) {
    const struct {
        const char* name;
        std::vector<ExpenseCategoryRow> rows;
        double largest;
        double sum;
        std::vector<ExpenseBar> bars;
    } cases[] = {
        {"one category fills its bar", {{"Renta", 2, 450}}, 450, 450, {{1.0, "100%"}}},
        {"shares without decimals, in the rows' order",
         {{"Renta", 1, 200}, {"Luz", 3, 66.5}, {"Agua", 1, 33.5}},
         200,
         300,
         {{1.0, "67%"}, {66.5 / 200, "22%"}, {33.5 / 200, "11%"}}},
        {"a category of nothing",
         {{"Renta", 1, 100}, {"Otros", 1, 0}},
         100,
         100,
         {{1.0, "100%"}, {0.0, "0%"}}},
        {"every total 0", {{"Renta", 1, 0}}, 0, 0, {{0.0, "0%"}}},
        {"no rows", {}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpenseBars bars = expenseBars(c.rows);
        EXPECT_DOUBLE_EQ(bars.largest, c.largest);
        EXPECT_DOUBLE_EQ(bars.sum, c.sum);
        // Compares the order too: the bars must follow the rows as given.
        EXPECT_EQ(bars.bars, c.bars);
    }
}

} // namespace
} // namespace brixo
