#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The sales tab's bar and ranking rules and the colours that rank there, for its QML.
class SalesCharts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor silver READ silver CONSTANT)
    Q_PROPERTY(QColor bronze READ bronze CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor amberDark READ amberDark CONSTANT)
    Q_PROPERTY(QColor grey400 READ grey400 CONSTANT)
    Q_PROPERTY(QColor brown400 READ brown400 CONSTANT)

public:
    [[nodiscard]] static SalesCharts* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] static QColor gold() { return QColor(0xFF, 0xD7, 0x00); }
    [[nodiscard]] static QColor silver() { return QColor(0xC0, 0xC0, 0xC0); }
    [[nodiscard]] static QColor bronze() { return QColor(0xCD, 0x7F, 0x32); }
    [[nodiscard]] static QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
    [[nodiscard]] static QColor amberDark() { return QColor(0xFF, 0xA0, 0x00); }
    [[nodiscard]] static QColor grey400() { return QColor(0xBD, 0xBD, 0xBD); }
    [[nodiscard]] static QColor brown400() { return QColor(0x8D, 0x6E, 0x63); }

    // A bar's fill, 0 to 1, against the largest; empty when the largest is not above 0.
    Q_INVOKABLE [[nodiscard]] static double barFill(double value, double largest);
    // 0 from 50 %, 1 from 25 %, else 2.
    Q_INVOKABLE [[nodiscard]] static int assignmentLevel(double ratePct);
    Q_INVOKABLE [[nodiscard]] static QString oneDecimal(double value);
    // Day "/" month of the date, without leading zeros.
    Q_INVOKABLE [[nodiscard]] static QString dayMonth(const QDateTime& date);
    // Draws a line series dashed, so many pixels on and off.
    Q_INVOKABLE static void dash(QObject* series, double on, double off);
    // The weekday rows of a report watch as seven columns {label, total, count, height, weekend}, Monday
    // first.
    Q_INVOKABLE [[nodiscard]] static QVariantList weekdayColumns(const QVariant& rows, const QString& localeName);

private:
    SalesCharts() = default;
};

} // namespace brixo
