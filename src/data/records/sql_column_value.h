#pragma once

#include "data/converters/sale_tax_breakdown.h"
#include "data/database/sql_value.h"
#include "data/enums/stored_enum.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace brixo {

// The stored form of a record value: booleans as 1/0, date-times as unix seconds, enumerations by name,
// the tax breakdown as JSON text, images through ImagesListConverter; an empty value is NULL.
[[nodiscard]] SqlValue toSqlValue(const QString& value);
[[nodiscard]] SqlValue toSqlValue(qint64 value);
[[nodiscard]] SqlValue toSqlValue(double value);
[[nodiscard]] SqlValue toSqlValue(bool value);
[[nodiscard]] SqlValue toSqlValue(const QDateTime& value);
[[nodiscard]] SqlValue toSqlValue(const SaleTaxBreakdown& value);
[[nodiscard]] SqlValue toSqlValue(const QList<QByteArray>& images);

template <StoredEnum E> [[nodiscard]] SqlValue toSqlValue(E value) {
    return toName(value);
}

template <class T> [[nodiscard]] SqlValue toSqlValue(const std::optional<T>& value) {
    return value ? toSqlValue(*value) : SqlValue{};
}

} // namespace brixo
