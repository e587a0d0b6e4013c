#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The axes of one report line chart for its entry count and largest value, as its QML reads them.
class ReportLineChartAxes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int entries MEMBER m_entries WRITE setEntries NOTIFY axesChanged)
    Q_PROPERTY(double largest MEMBER m_largest WRITE setLargest NOTIFY axesChanged)
    // 5 for the daily charts, 6 for the projection.
    Q_PROPERTY(int divisions MEMBER m_divisions WRITE setDivisions NOTIFY axesChanged)
    Q_PROPERTY(double xMax READ xMax NOTIFY axesChanged)
    Q_PROPERTY(double yMax READ yMax NOTIFY axesChanged)
    Q_PROPERTY(double yInterval READ yInterval NOTIFY axesChanged)
    Q_PROPERTY(QVariantList leftLabels READ leftLabels NOTIFY axesChanged)
    Q_PROPERTY(QVariantList bottomLabels READ bottomLabels NOTIFY axesChanged)

public:
    using QObject::QObject;

    void setEntries(int entries);
    void setLargest(double largest);
    void setDivisions(int divisions);
    [[nodiscard]] double xMax() const;
    [[nodiscard]] double yMax() const;
    [[nodiscard]] double yInterval() const;
    [[nodiscard]] QVariantList leftLabels() const;
    [[nodiscard]] QVariantList bottomLabels() const;

    // Day "/" month of the date, without leading zeros.
    Q_INVOKABLE [[nodiscard]] static QString dayMonth(const QDateTime& date);

signals:
    void axesChanged();

private:
    int m_entries = 0;
    double m_largest = 0;
    int m_divisions = 5;
};

} // namespace brixo
