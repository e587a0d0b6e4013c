/*
 * Looks up a result row's values by position or by column name, and can copy the row into a map.
 */
#include "data/database/sql_row.h"

#include "data/database/database_error.h"

#include <sqlite3.h>

namespace brixo {

SqlRow::SqlRow(ColumnNames columns, std::vector<SqlValue> values)
    : m_columns(std::move(columns))
    , m_values(std::move(values)) {}

int SqlRow::indexOf(QStringView name) const {
    // Rows are narrow, so a scan beats building a hash per result.
    const QList<QString>& names = *m_columns;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

const SqlValue& SqlRow::value(int index) const {
    if (index < 0 || index >= size())
        throw DatabaseError(SQLITE_RANGE, QStringLiteral("No column at index %1").arg(index));
    return m_values[static_cast<std::size_t>(index)];
}

const SqlValue& SqlRow::value(QStringView name) const {
    const int index = indexOf(name);
    if (index < 0)
        throw DatabaseError(SQLITE_RANGE, QStringLiteral("No column named %1").arg(name));
    // The name's position is used unchecked as the value's index, so a row needs a value for each
    // column name.
    return m_values[static_cast<std::size_t>(index)];
}

QMap<QString, SqlValue> SqlRow::toMap() const {
    QMap<QString, SqlValue> map;
    // Goes backwards because insert() overwrites: columns id, name, id with values 1, x, 2 give id
    // the value 1, the same column indexOf() finds.
    for (int i = size() - 1; i >= 0; --i)
        map.insert((*m_columns)[i], m_values[static_cast<std::size_t>(i)]);
    return map;
}

} // namespace brixo
