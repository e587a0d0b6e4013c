/*
 * Creates a real database file in a temporary directory and fills each table with two rows derived
 * from its column descriptions. Row 1 has a value in every column, and row 2 has NULL wherever the
 * column allows it. The rows go in as plain SQL values, without the record classes, and are read
 * back in insertion order. A second class stops after creating the tables.
 */
#include "record_test_database.h"

#include "data/converters/images_list_converter.h"
#include "data/tables/schema_tables.h"

#include <QStringList>
#include <map>
#include <stdexcept>
#include <string>

namespace brixo::test {

namespace {

// A value other than the first of each stored enumeration.
const std::map<std::string_view, QString> enumNames = {
    {"UserRole", "areaWorker"},
    {"BrixoModules", "comandas"},
    {"ReturnReason", "customerRequest"},
    {"MermaReason", "theft"},
    {"StockEntityType", "ingredient"},
    {"MovementType", "in_"},
    {"ComandaStatus", "enPreparacion"},
    {"PreSaleStatus", "paid"},
    {"UnitType", "kg"},
    {"FixedExpenseFrequency", "weekly"},
    {"AuditAction", "delete"},
    {"SendStrategy", "afterProductReady"},
};

// Gives the SQL value for a column in row 1 or 2. The converter is looked at before the type,
// since a converted column needs text or bytes its converter can read.
SqlValue storedValue(const ColumnInfo& column, int row) {
    if (row == 2 && column.nullable)
        return {};
    const QString name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
    switch (column.converter) {
    case ConverterKind::Enum:
        // at() throws for an enumeration missing from the map, so a new stored enumeration needs
        // an entry there.
        return enumNames.at(column.enumName);
    case ConverterKind::Images:
        // The explicit length keeps the leading zero byte; fe and ff are not valid UTF-8, so they
        // show up any handling of the image as text.
        return ImagesListConverter::toSql({QByteArray("\x00\x01\xfe\xff", 4), QByteArray("png")});
    case ConverterKind::TaxBreakdown:
        return QStringLiteral(R"({"items":[{"taxId":"tax-1","name":"IVA","rate":16.0,"amount":1.92}]})");
    case ConverterKind::None:
        break;
    }
    switch (column.type) {
    case SqlType::Text:
        // The row number makes the texts differ, for example name-1 and name-2, so unique columns
        // accept both rows.
        return QStringLiteral("%1-%2").arg(name).arg(row);
    case SqlType::Integer:
        // Beyond 32 bits, like the colour values; the auto-increment key gets the row number.
        return column.autoIncrement ? qint64(row) : qint64(4294967295) + row;
    case SqlType::Real:
        return row == 1 ? 12.0 : 0.25; // a whole real must keep its fraction in JSON
    case SqlType::Bool:
        return qint64(row == 1 ? 1 : 0);
    case SqlType::DateTime:
        return qint64(1700000000) + row;
    case SqlType::Blob:
        return QByteArray("blob");
    }
    throw std::logic_error("unknown column type");
}

QString quoted(std::string_view name) {
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

QString tempFile(const QTemporaryDir& directory) {
    if (!directory.isValid())
        throw std::runtime_error("no temporary directory");
    return directory.filePath(QStringLiteral("records.sqlite"));
}

} // namespace

// The connection opens a file inside m_directory, so that member must be declared before
// m_connection.
RecordTestDatabase::RecordTestDatabase()
    : m_connection(Connection::open(tempFile(m_directory))) {
    m_connection->createAllTables();
    for (const TableInfo* table : allTables())
        fill(*table);
}

// Names, placeholders and values grow in the same pass, which keeps the nth value bound to the nth
// column.
void RecordTestDatabase::fill(const TableInfo& table) {
    for (int row = 1; row <= 2; ++row) {
        QStringList names;
        QStringList placeholders;
        std::vector<SqlValue> values;
        for (const ColumnInfo& column : table.columns) {
            names.append(quoted(column.sqlName));
            placeholders.append(QStringLiteral("?"));
            values.push_back(storedValue(column, row));
        }
        m_connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoted(table.sqlName), names.join(u", "), placeholders.join(u", ")),
                              values);
    }
}

// Sorting by rowid puts row 1 first and needs tables that have a rowid.
std::vector<SqlRow> RecordTestDatabase::rows(const TableInfo& table) {
    return m_connection->select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoted(table.sqlName)));
}

EmptyTestDatabase::EmptyTestDatabase()
    : m_connection(Connection::open(tempFile(m_directory))) {
    m_connection->createAllTables();
}

} // namespace brixo::test
