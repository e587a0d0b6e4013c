/*
 * Bridges QML and the typed chart rules. Rows arrive as variant maps, are read into structs and
 * passed to the rule functions, and the results go back as maps and lists under fixed keys. A key
 * missing from a row reads as 0, because an invalid QVariant converts to 0.0. The label functions
 * thin out label lists such as those profitTrend returns, and the series functions write into a Qt
 * Charts line, doing nothing for any other object. No state is kept between calls.
 */
#include "features/reports/finance_charts.h"

#include "data/enums/labels/enum_labels.h"
#include "data/enums/return_reason.h"
#include "features/reports/finance_chart_rules.h"

#include <QPen>
#include <QXYSeries>

namespace brixo {
namespace {

// Row cannot be deduced from the arguments, so callers name it. An item that is not a map is read
// as an empty one and still yields a row, so the count matches the list.
template <class Row, class Read> std::vector<Row> rowsOf(const QVariantList& list, Read read) {
    std::vector<Row> rows;
    rows.reserve(std::size_t(list.size()));
    for (const QVariant& item : list)
        rows.push_back(read(item.toMap()));
    return rows;
}

template <class T> QVariantList listOf(const std::vector<T>& values) {
    QVariantList list;
    for (const T& value : values)
        list.append(value);
    return list;
}

std::vector<double> valuesOf(const QVariantList& list) {
    std::vector<double> values;
    for (const QVariant& value : list)
        values.push_back(value.toDouble());
    return values;
}

} // namespace

// The constructor is private, so the QML engine gets the singleton here and owns it afterwards.
FinanceCharts* FinanceCharts::create(QQmlEngine*, QJSEngine*) {
    return new FinanceCharts;
}

QVariantMap FinanceCharts::breakEven(const QVariantList& days) {
    // The date, variable cost and profit keep their defaults; a rule that comes to need them must
    // have them read here first.
    const BreakEvenFigures figures = breakEvenFigures(rowsOf<BreakEvenDay>(days, [](const QVariantMap& m) {
        BreakEvenDay day;
        day.revenue = m.value("revenue").toDouble();
        day.totalCost = m.value("totalCost").toDouble();
        day.fixedCost = m.value("fixedCost").toDouble();
        return day;
    }));
    return {{"largest", figures.largest},
            {"meanRevenue", figures.meanRevenue},
            {"meanTotalCost", figures.meanTotalCost},
            {"meanFixedCost", figures.meanFixedCost},
            {"above", figures.above},
            {"marginPct", figures.marginPct},
            {"chip", breakEvenChip(figures)}};
}

QVariantMap FinanceCharts::profitTrend(const QVariantList& days) {
    const double largest = profitTrendLargest(rowsOf<DailyProfitRow>(days, [](const QVariantMap& m) {
        DailyProfitRow day;
        day.revenue = m.value("revenue").toDouble();
        day.cost = m.value("cost").toDouble();
        day.profit = m.value("profit").toDouble();
        return day;
    }));
    const ProfitTrendAxes axes = profitTrendAxes(int(days.size()), largest);
    return {{"largest", largest},
            {"xMin", axes.x.min},
            {"xMax", axes.x.max},
            {"yMin", axes.yMin},
            {"yMax", axes.yMax},
            {"yInterval", axes.yInterval},
            {"leftLabels", listOf(axes.leftLabels)},
            {"bottomLabels", listOf(axes.bottomLabels)}};
}

QVariantList FinanceCharts::clearLeftLabels(const QVariantList& labels, double yMin, double yMax,
                                            double height) {
    // A 9 pt label's height and a little air.
    constexpr double gap = 14;
    // The gap is in the same pixels as the height: on an axis from 0 to 100 that is 280 high, 14
    // pixels cover 5 units.
    return listOf(clearAxisLabels(valuesOf(labels), yMin, yMax, height, gap));
}

QVariantList FinanceCharts::clearBottomLabels(const QVariantList& labels, int days, double width) {
    // A 9 pt "28/12" and a little air.
    constexpr double gap = 36;
    QVariantList indices;
    // Day indices run from 0 to days - 1, so 30 days over 580 pixels lie 20 apart and a gap of 36
    // covers 1.8 days. The indices pass through as doubles and are cast back for QML.
    for (const double x : clearAxisLabels(valuesOf(labels), 0, days - 1, width, gap))
        indices.append(int(x));
    return indices;
}

QVariantMap FinanceCharts::expenseBars(const QVariantList& rows) {
    // The namespace is needed: the member of the same name hides the free function.
    const ExpenseBars bars = brixo::expenseBars(rowsOf<ExpenseCategoryRow>(rows, [](const QVariantMap& m) {
        ExpenseCategoryRow row;
        row.total = m.value("total").toDouble();
        return row;
    }));
    QVariantList list;
    for (const ExpenseBar& bar : bars.bars)
        list.append(QVariantMap{{"fill", bar.fill}, {"share", bar.share}});
    return {{"largest", bars.largest}, {"sum", bars.sum}, {"bars", list}};
}

QString FinanceCharts::returnReasonLabel(const QString& reason) {
    return label(returnReasonFromDbValue(reason));
}

QVariantList FinanceCharts::column(const QVariantList& rows, const QString& key) {
    QVariantList values;
    values.reserve(rows.size());
    // A row without the key adds an invalid value instead of being skipped, so positions still
    // match the rows when fill uses them as x.
    for (const QVariant& row : rows)
        values.append(row.toMap().value(key));
    return values;
}

void FinanceCharts::fill(QObject* series, const QVariantList& values) {
    auto* line = qobject_cast<QXYSeries*>(series);
    if (!line)
        return;
    // An invalid value is drawn as 0, and an empty list clears the line.
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(double(i), values[i].toDouble()));
    line->replace(points);
}

void FinanceCharts::fillLevel(QObject* series, int count, double value) {
    auto* line = qobject_cast<QXYSeries*>(series);
    if (!line)
        return;
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(QPointF(double(i), value));
    line->replace(points);
}

void FinanceCharts::dash(QObject* series, double on, double off) {
    auto* line = qobject_cast<QXYSeries*>(series);
    if (!line)
        return;
    QPen pen = line->pen();
    // Qt counts dash lengths in pen widths, hence the division: 6 on and 3 off at width 2 become 3
    // and 1.5. A pen of width 0 is drawn one pixel wide, so 1 stands in and avoids dividing by
    // zero. A later change of width rescales the dashes until this is called again.
    const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    pen.setDashPattern({on / width, off / width});
    line->setPen(pen);
}

} // namespace brixo
