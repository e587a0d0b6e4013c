/*
 * Looks up a table's columns by SQL name and builds the statement that adds one.
 */
#include "data/tables/table_info.h"

#include <stdexcept>
#include <string>

namespace brixo {

namespace {
// The size is passed because a string_view need not end in a null character.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

// Exact, case-sensitive match; the pointer refers into the `columns` span.
const ColumnInfo* TableInfo::column(std::string_view name) const {
    for (const ColumnInfo& c : columns) {
        if (c.sqlName == name)
            return &c;
    }
    return nullptr;
}

QString TableInfo::addColumnStatement(std::string_view columnName) const {
    const ColumnInfo* c = column(columnName);
    if (c == nullptr)
        throw std::out_of_range("table " + std::string(sqlName) + " has no column " +
                                std::string(columnName));
    // The definition is appended as it stands, so it must itself begin with the column's name.
    return QStringLiteral("ALTER TABLE \"") + toQString(sqlName) + QStringLiteral("\" ADD COLUMN ") +
           toQString(c->definition) + QLatin1Char(';');
}

} // namespace brixo
