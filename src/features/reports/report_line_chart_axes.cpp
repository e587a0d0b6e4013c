/*
 * Offers the axis calculation to QML as properties. Each getter computes the axes afresh from the
 * entry count, the largest value and the divisions, so no stored result can go stale. One signal
 * serves all the properties, because a change of one input can move several results; the setters
 * emit it only when the value differs.
 */
#include "features/reports/report_line_chart_axes.h"

#include "features/reports/report_line_axes.h"

namespace brixo {

void ReportLineChartAxes::setEntries(int entries) {
    if (m_entries == entries)
        return;
    m_entries = entries;
    emit axesChanged();
}

void ReportLineChartAxes::setLargest(double largest) {
    if (m_largest == largest)
        return;
    m_largest = largest;
    emit axesChanged();
}

void ReportLineChartAxes::setDivisions(int divisions) {
    if (m_divisions == divisions)
        return;
    m_divisions = divisions;
    emit axesChanged();
}

double ReportLineChartAxes::xMax() const {
    return reportLineAxes(m_entries, m_largest, m_divisions).xMax;
}

double ReportLineChartAxes::yMax() const {
    return reportLineAxes(m_entries, m_largest, m_divisions).yMax;
}

double ReportLineChartAxes::yInterval() const {
    return reportLineAxes(m_entries, m_largest, m_divisions).yInterval;
}

QVariantList ReportLineChartAxes::leftLabels() const {
    QVariantList labels;
    for (const double value : reportLineAxes(m_entries, m_largest, m_divisions).leftLabels)
        labels.append(value);
    return labels;
}

QVariantList ReportLineChartAxes::bottomLabels() const {
    QVariantList labels;
    for (const int x : reportLineAxes(m_entries, m_largest, m_divisions).bottomLabels)
        labels.append(x);
    return labels;
}

QString ReportLineChartAxes::dayMonth(const QDateTime& date) {
    // The namespace must be named: a plain dayMonth would find this member first and call itself
    // without end.
    return brixo::dayMonth(date);
}

} // namespace brixo
