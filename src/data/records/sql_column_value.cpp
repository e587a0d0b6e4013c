/*
 * Maps record field types to the values bound in SQL. RowFields::convert reads these forms back,
 * so a changed form must be changed there too.
 */
#include "data/records/sql_column_value.h"

#include "data/converters/date_time_converter.h"
#include "data/converters/images_list_converter.h"

namespace brixo {

SqlValue toSqlValue(const QString& value) {
    return value;
}

SqlValue toSqlValue(qint64 value) {
    return value;
}

SqlValue toSqlValue(double value) {
    return value;
}

SqlValue toSqlValue(bool value) {
    // The cast selects the integer alternative of SqlValue.
    return qint64(value ? 1 : 0);
}

SqlValue toSqlValue(const QDateTime& value) {
    return dateTimeToSeconds(value);
}

SqlValue toSqlValue(const SaleTaxBreakdown& value) {
    return taxBreakdownToSql(value);
}

SqlValue toSqlValue(const QList<QByteArray>& images) {
    return ImagesListConverter::toSql(images);
}

} // namespace brixo
