#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The dashboard's figure texts, for the model and the charts alike.
class DashboardFormats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A stock figure: whole numbers without decimals, others with two.
    Q_INVOKABLE [[nodiscard]] static QString formatStock(double stock);
    // A chart point's tooltip: the day as d/M/yyyy, a line break and the amount.
    Q_INVOKABLE [[nodiscard]] static QString tooltipText(const QDateTime& date, double total);
};

} // namespace brixo
