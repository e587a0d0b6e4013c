#pragma once

#include "data/daos/sales_records.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// The one period every report screen shows, as the filters bar last chose it; all time when new. It lives
// while a report view holds it: after the last one lets go, the next starts at all time again.
class ReportsDateRange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the report providers")
    // An invalid date-time is a missing bound.
    Q_PROPERTY(QDateTime start READ startValue NOTIFY changed)
    Q_PROPERTY(QDateTime end READ endValue NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<QDateTime>& start() const { return m_start; }
    [[nodiscard]] const std::optional<QDateTime>& end() const { return m_end; }
    [[nodiscard]] QDateTime startValue() const { return m_start.value_or(QDateTime()); }
    [[nodiscard]] QDateTime endValue() const { return m_end.value_or(QDateTime()); }

    // Both bounds at once, as the bar's rangeChosen gives them (invalid: none).
    Q_INVOKABLE void setRange(const QDateTime& start, const QDateTime& end);
    void setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);

    // The bounds the repositories compare with: the end stretched to the last instant of its day, so a
    // picked day holds all its sales and a preset the rest of today.
    [[nodiscard]] ReportRange reportRange() const;

    void hold();
    void release();

signals:
    void changed();

private:
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    int m_holders = 0;
};

} // namespace brixo
