/*
 * Turns optional dates into bound SQL conditions on unix seconds, and the day text of a query back
 * into a local QDateTime.
 */
#include "data/daos/date_conditions.h"

#include <QDate>

namespace brixo {

void addDateBounds(dao::Conditions& conditions, const QString& column, const std::optional<QDateTime>& start,
                   const std::optional<QDateTime>& end) {
    // With neither bound given, the conditions stay as they came.
    if (start)
        conditions.add(column + QStringLiteral(" >= ?"), {start->toSecsSinceEpoch()});
    if (end)
        conditions.add(column + QStringLiteral(" <= ?"), {end->toSecsSinceEpoch()});
}

dao::Conditions createdAtBounds(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    dao::Conditions conditions;
    addDateBounds(conditions, QStringLiteral("created_at"), start, end);
    return conditions;
}

QDateTime localMidnightOfDay(const SqlValue& day) {
    const QDate date = QDate::fromString(dao::textValue(day), Qt::ISODate);
    // startOfDay gives the first moment that exists on that date, even where a clock change skips
    // midnight.
    return date.isValid() ? date.startOfDay() : QDateTime::currentDateTime();
}

} // namespace brixo
