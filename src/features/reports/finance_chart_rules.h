#pragma once

#include "features/reports/report_records.h"

#include <QString>
#include <vector>

namespace brixo {

// Where the x axis of a daily chart runs: over the day indices, a single day in the middle of an axis one
// day wide rather than on an axis of no width.
struct DayRange {
    double min = 0;
    double max = 0;

    friend bool operator==(const DayRange&, const DayRange&) = default;
};
[[nodiscard]] DayRange dayRange(int days);

// The break-even figures of the days with sales: the means over the days and whether revenue covers the
// costs.
struct BreakEvenFigures {
    double largest = 0; // the largest absolute revenue or total cost, from 0
    double meanRevenue = 0;
    double meanTotalCost = 0;
    double meanFixedCost = 0;
    bool above = true;    // the mean revenue covers the mean total cost
    double marginPct = 0; // of the mean revenue; negative below, 0 without revenue
};
[[nodiscard]] BreakEvenFigures breakEvenFigures(const std::vector<BreakEvenDay>& days);
// The status chip's line; it reads the same in every language.
[[nodiscard]] QString breakEvenChip(const BreakEvenFigures& figures);

// The profit chart's axes: room below zero for losses, grid lines and left labels every third of the
// largest value with both ends labelled, bottom labels every ceil(n / 5) days with the first and last day.
struct ProfitTrendAxes {
    DayRange x;
    double yMin = 0;                // -1.1 × largest
    double yMax = 0;                // 1.15 × largest
    double yInterval = 0;           // largest / 3; 0 when the largest value is 0
    std::vector<double> leftLabels; // ascending
    std::vector<int> bottomLabels;  // ascending day indices
};
// The largest absolute revenue, cost or profit of the days, from 0.
[[nodiscard]] double profitTrendLargest(const std::vector<DailyProfitRow>& days);
[[nodiscard]] ProfitTrendAxes profitTrendAxes(int days, double largest);

// The labels that an axis that many pixels long shows: both of its end labels always, a label between them
// only when it stays gap px clear of both ends, so that an end label never sits on its neighbour.
[[nodiscard]] std::vector<double> clearAxisLabels(const std::vector<double>& labels, double min, double max,
                                                  double length, double gap);

// One bar of the expenses chart: its fill against the largest category and its share of the sum.
struct ExpenseBar {
    double fill = 0; // 0 to 1
    QString share;   // no decimals and "%"

    friend bool operator==(const ExpenseBar&, const ExpenseBar&) = default;
};
struct ExpenseBars {
    double largest = 0; // 0: nothing to draw
    double sum = 0;
    std::vector<ExpenseBar> bars; // in the rows' order
};
[[nodiscard]] ExpenseBars expenseBars(const std::vector<ExpenseCategoryRow>& rows);

} // namespace brixo
