/*
 * Gives QML access to the sales chart rules, converting between QML values and the C++ types those
 * rules use. Most methods pass straight through; dash edits a chart series' pen in place, and
 * weekdayColumns unpacks rows, has the columns computed and packs them again.
 */
#include "features/reports/sales_charts.h"

#include "features/reports/report_line_axes.h"
#include "features/reports/sales_report_rules.h"

#include <QPen>
#include <QXYSeries>

#include <QVariantMap>

namespace brixo {

SalesCharts* SalesCharts::create(QQmlEngine*, QJSEngine*) {
    return new SalesCharts;
}

double SalesCharts::barFill(double value, double largest) {
    // The qualifier is needed: a bare barFill would find this method first and call itself without
    // end.
    return brixo::barFill(value, largest);
}

int SalesCharts::assignmentLevel(double ratePct) {
    return int(brixo::assignmentLevel(ratePct));
}

QString SalesCharts::oneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

QString SalesCharts::dayMonth(const QDateTime& date) {
    return brixo::dayMonth(date);
}

void SalesCharts::dash(QObject* series, double on, double off) {
    auto* line = qobject_cast<QXYSeries*>(series);
    if (!line)
        return;
    QPen pen = line->pen();
    // QPen measures dashes in pen widths, so pixels are divided by the width: 6 on and 4 off with
    // a 2 px pen become {3, 2}. A width of 0 counts as 1 to avoid dividing by zero.
    const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    pen.setDashPattern({on / width, off / width});
    line->setPen(pen);
}

QVariantList SalesCharts::weekdayColumns(const QVariant& rows, const QString& localeName) {
    std::vector<WeekdaySales> sales;
    // A value that isn't a list gives no rows, and a missing key reads as 0.
    for (const QVariant& item : rows.toList()) {
        const QVariantMap row = item.toMap();
        sales.push_back({.count = row.value("count").toLongLong(),
                         .total = row.value("total").toDouble(),
                         .weekday = row.value("weekday").toInt()});
    }
    QVariantList columns;
    for (const WeekdayColumn& column : brixo::weekdayColumns(sales, localeName))
        columns.append(QVariantMap{{"label", column.label},
                                   {"total", column.total},
                                   {"count", column.count},
                                   {"height", column.height},
                                   {"weekend", column.weekend}});
    return columns;
}

} // namespace brixo
