/*
 * Computes the scales and label positions of a line chart, and the date text under a point.
 */
#include "features/reports/report_line_axes.h"

#include <cmath>

namespace brixo {

ReportLineAxes reportLineAxes(int entries, double largest, int divisions) {
    ReportLineAxes axes;
    axes.xMax = std::max(0, entries - 1);
    axes.yMax = 1.15 * largest;
    axes.yInterval = largest > 0 ? largest / 4 : 0;
    // Rounding up bounds the label count by divisions: 7 entries over 5 give a step of 2, so
    // labels at 0, 2, 4 and 6. The outer max keeps the step at least 1, without which the loop
    // below would not advance for 0 entries.
    axes.bottomInterval = std::max(1, int(std::ceil(double(entries) / double(std::max(1, divisions)))));
    if (axes.yInterval > 0) {
        // A label that would sit on the top end is the top end's own.
        for (int i = 0; i * axes.yInterval < axes.yMax - axes.yInterval * 1e-9; ++i)
            axes.leftLabels.push_back(i * axes.yInterval);
    } else {
        axes.leftLabels.push_back(0);
    }
    if (axes.yMax > 0)
        axes.leftLabels.push_back(axes.yMax);
    for (int x = 0; x < entries; x += axes.bottomInterval)
        axes.bottomLabels.push_back(x);
    return axes;
}

QString dayMonth(const QDateTime& date) {
    return QStringLiteral("%1/%2").arg(date.date().day()).arg(date.date().month());
}

QString bottomLabel(const std::vector<QDateTime>& dates, double x) {
    // Rounds to the nearest entry: 2.4 gives entry 2, 2.5 gives entry 3.
    const double index = std::round(x);
    if (index < 0 || index >= double(dates.size()))
        return {};
    return dayMonth(dates[std::size_t(index)]);
}

} // namespace brixo
