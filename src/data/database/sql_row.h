#pragma once

#include "data/database/sql_value.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <vector>

namespace brixo {

// One result row: the values of a row and the column names it shares with the other rows of its result.
class SqlRow {
public:
    using ColumnNames = std::shared_ptr<const QList<QString>>;

    SqlRow(ColumnNames columns, std::vector<SqlValue> values);

    [[nodiscard]] int size() const { return static_cast<int>(m_values.size()); }
    [[nodiscard]] const QList<QString>& columnNames() const { return *m_columns; }
    [[nodiscard]] const QString& columnName(int index) const { return m_columns->at(index); }
    // -1 when no column has that name; the first one wins when a name repeats.
    [[nodiscard]] int indexOf(QStringView name) const;
    [[nodiscard]] bool contains(QStringView name) const { return indexOf(name) >= 0; }

    // Both throw DatabaseError when there is no such column.
    [[nodiscard]] const SqlValue& value(int index) const;
    [[nodiscard]] const SqlValue& value(QStringView name) const;

    [[nodiscard]] QMap<QString, SqlValue> toMap() const;

private:
    ColumnNames m_columns;
    std::vector<SqlValue> m_values;
};

} // namespace brixo
