/*
 * Fills the whole schema with one row per table, with the values derived from the table
 * descriptions instead of written by hand. `fillEveryTable` walks the tables and asks `rowValue`
 * for each column; ids follow the pattern table name plus "-1", which lets a reference be computed
 * without looking up the row it points at. `tableCounts` walks the same list, so a new table in
 * the schema is covered by both.
 */
#include "every_table_rows.h"

#include "data/converters/images_list_converter.h"
#include "data/daos/dao_support.h"
#include "data/database/connection.h"
#include "data/tables/schema_tables.h"

#include <QStringList>
#include <unordered_map>

namespace brixo::test {

namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString nameOf(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A stored name of each enumeration that the application reads back.
QString enumValue(std::string_view enumName) {
    static const std::unordered_map<std::string_view, const char*> names = {
        {"UserRole", "cashier"},
        {"BrixoModules", "dashboard"},
        {"ReturnReason", "damaged"},
        {"MermaReason", "expired"},
        {"StockEntityType", "product"},
        {"MovementType", "adjustment"},
        {"ComandaStatus", "pendiente"},
        {"PreSaleStatus", "active"},
        {"UnitType", "kg"},
        {"FixedExpenseFrequency", "monthly"},
        {"AuditAction", "login"},
        {"SendStrategy", "immediate"},
    };
    // `at` throws for an enumeration that is not in the map, so a new one in the schema must be
    // added here before its table can be filled.
    return QString::fromLatin1(names.at(enumName));
}

// The order of the checks decides the value. A reference comes before the primary key, so a key
// that also refers to another table takes the id of that table's row; a column referring to
// `products`, for example, gets "products-1".
SqlValue rowValue(const TableInfo& table, const ColumnInfo& column, qint64 syncLogId) {
    if (column.autoIncrement)
        return syncLogId;
    if (!column.referencedTable.empty())
        return nameOf(column.referencedTable) + QStringLiteral("-1");
    // Applies to single-column keys only. The parts of a composite key go on to the checks below
    // unless they are references.
    if (table.primaryKey.size() == 1 && table.primaryKey.front() == column.sqlName)
        return nameOf(table.sqlName) + QStringLiteral("-1");
    // Converted columns come before the plain types, because their stored form must be something
    // the converter can read back; text such as "status-1" would not be a valid enumeration name.
    switch (column.converter) {
    case ConverterKind::Enum:
        return enumValue(column.enumName);
    case ConverterKind::Images:
        return ImagesListConverter::toSql({QByteArray("png")});
    case ConverterKind::TaxBreakdown:
        return QStringLiteral(R"({"items":[]})");
    case ConverterKind::None:
        break;
    }
    switch (column.type) {
    case SqlType::Text:
        return nameOf(column.sqlName) + QStringLiteral("-1");
    case SqlType::Integer:
    case SqlType::Bool:
        return qint64(1);
    case SqlType::Real:
        return 1.5;
    case SqlType::DateTime:
        return qint64(1700000000);
    case SqlType::Blob:
        return QByteArray("blob");
    }
    return {};
}

} // namespace

void fillEveryTable(Connection& connection, qint64 syncLogId) {
    // In creation order: every table comes after the tables it refers to.
    for (const TableInfo* table : allTables()) {
        QStringList names;
        QStringList placeholders;
        std::vector<SqlValue> values;
        // Names, placeholders and values grow together, one entry per column, so the position of
        // each value matches its column in the statement.
        for (const ColumnInfo& column : table->columns) {
            names.append(nameOf(column.sqlName));
            placeholders.append(QStringLiteral("?"));
            values.push_back(rowValue(*table, column, syncLogId));
        }
        connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(nameOf(table->sqlName), names.join(u", "), placeholders.join(u", ")),
                           values);
    }
}

std::map<QString, qint64> tableCounts(Connection& connection) {
    std::map<QString, qint64> counts;
    for (const TableInfo* table : allTables()) {
        const QString name = nameOf(table->sqlName);
        // COUNT(*) without grouping gives exactly one row even for an empty table, so `front` has
        // a row to read.
        counts[name] = dao::integerValue(
            connection.select(QStringLiteral("SELECT COUNT(*) FROM ") + name).front().value(0));
    }
    return counts;
}

} // namespace brixo::test
