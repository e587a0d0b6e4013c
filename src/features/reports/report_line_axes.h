#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace brixo {

// The axes of the report line charts: one x position per entry at its index, y from 0 to 1.15 times the
// largest value, with grid lines and left labels every quarter of the largest value.
struct ReportLineAxes {
    double xMax = 0;      // n - 1
    double yMax = 0;      // 1.15 × largest
    double yInterval = 0; // largest / 4; 0 when the largest value is 0
    int bottomInterval = 1; // entries between bottom labels
    std::vector<double> leftLabels; // the multiples of yInterval up to yMax, and yMax itself
    std::vector<int> bottomLabels;  // the multiples of bottomInterval from 0 to n - 1
};

// The bottom labels stand every ceil(n / divisions) entries: 5 for the daily charts, 6 for the projection.
[[nodiscard]] ReportLineAxes reportLineAxes(int entries, double largest, int divisions = 5);

// Day "/" month without leading zeros: "5/3" for 5 March.
[[nodiscard]] QString dayMonth(const QDateTime& date);
// The label at x: the date of the entry at the rounded x, or nothing outside the entries.
[[nodiscard]] QString bottomLabel(const std::vector<QDateTime>& dates, double x);

} // namespace brixo
