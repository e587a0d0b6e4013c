#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The finance tab's chart figures for QML, over the rows its report watches deliver.
class FinanceCharts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    [[nodiscard]] static FinanceCharts* create(QQmlEngine*, QJSEngine*);

    // largest, the three means, above, marginPct, chip.
    Q_INVOKABLE [[nodiscard]] static QVariantMap breakEven(const QVariantList& days);
    // largest, xMin, xMax, yMin, yMax, yInterval, leftLabels, bottomLabels.
    Q_INVOKABLE [[nodiscard]] static QVariantMap profitTrend(const QVariantList& days);
    // The left labels clear of the axis ends on a plot that high.
    Q_INVOKABLE [[nodiscard]] static QVariantList clearLeftLabels(const QVariantList& labels, double yMin,
                                                                  double yMax, double height);
    // The bottom labels (day indices) clear of the first and last day's, those two days that far apart.
    Q_INVOKABLE [[nodiscard]] static QVariantList clearBottomLabels(const QVariantList& labels, int days,
                                                                    double width);
    // largest, sum, bars (fill and share of each row).
    Q_INVOKABLE [[nodiscard]] static QVariantMap expenseBars(const QVariantList& rows);
    // The label of a stored return reason, in the interface language.
    Q_INVOKABLE [[nodiscard]] static QString returnReasonLabel(const QString& reason);
    // Each row's value under the key, in the rows' order. Taken here, a row is not made a script object.
    Q_INVOKABLE [[nodiscard]] static QVariantList column(const QVariantList& rows, const QString& key);
    // A chart line through (i, values[i]) at once, without a signal per point.
    Q_INVOKABLE static void fill(QObject* series, const QVariantList& values);
    // A chart line through (i, value) for i below count, at once.
    Q_INVOKABLE static void fillLevel(QObject* series, int count, double value);
    // Dashes of a chart line, in pixels on and off whatever the line's width.
    Q_INVOKABLE static void dash(QObject* series, double on, double off);

private:
    FinanceCharts() = default;
};

} // namespace brixo
