#pragma once

// The common operation shapes of the data-access objects, on the database worker's connection.

#include "data/converters/uuid.h"
#include "data/database/connection.h"
#include "data/database/statement_row.h"
#include "data/records/record_errors.h"
#include "data/records/row_writer.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace brixo {

struct TableInfo;

// What a DAO hands to Database::watch: the same function its one-shot read runs, its parameters fixed.
template <class T> using WatchQuery = std::function<T(Connection&)>;

namespace dao {

[[nodiscard]] qint64 nowSeconds();

// LIKE pattern of a name or text filter: the text between "%"s, unescaped.
[[nodiscard]] inline QString containsPattern(const QString& text) {
    return u'%' + text + u'%';
}

// `"<alias>"."<column>" AS "<alias>.<column>"` for every column, which Table::map reads with that prefix.
[[nodiscard]] QString prefixedColumns(const TableInfo& table, QStringView alias);

// `"<alias>"."<column>" AS "<alias>.<column>"` for every column but the pictures, read as NULL.
[[nodiscard]] QString columnsWithoutPictures(const TableInfo& table, QStringView alias);

// `id IN (...)` over one bound value, idList(ids): the statement text stays the same for any number of ids,
// so it is prepared once.
inline constexpr char16_t idInList[] = u"id IN (SELECT value FROM json_each(?))";
[[nodiscard]] QString idList(const QStringList& ids);

// Conditions joined by " AND ", each with its bound values, in the order added.
class Conditions {
public:
    Conditions& add(const QString& condition, std::vector<SqlValue> values = {});
    // " WHERE ..." or nothing when there is no condition.
    [[nodiscard]] QString where() const;
    [[nodiscard]] const std::vector<SqlValue>& values() const { return m_values; }

private:
    QStringList m_conditions;
    std::vector<SqlValue> m_values;
};

template <class Table> using RecordOf = decltype(Table::map(std::declval<const StatementRow&>()));

// A row's record, made by the conversion where the list's element stands rather than moved there.
template <class Table> struct MappedRow {
    const StatementRow& row;
    QStringView prefix;
    // NOLINTNEXTLINE(google-explicit-constructor)
    operator RecordOf<Table>() const { return Table::map(row, prefix); }
};

// Each row mapped straight from the statement, with no SqlRow in between; room for `expectedRows` is made
// first (a LIMIT's bound), sparing the list its growth steps.
template <class Table>
[[nodiscard]] std::vector<RecordOf<Table>>
selectRecords(Connection& connection, const QString& sql, const std::vector<SqlValue>& args = {},
              QStringView prefix = {}, std::size_t expectedRows = 0) {
    std::vector<RecordOf<Table>> records;
    records.reserve(expectedRows);
    connection.forEachRow(sql, args, [&](const StatementRow& row) {
        records.emplace_back(MappedRow<Table>{row, prefix});
    });
    return records;
}

template <class Table>
[[nodiscard]] std::optional<RecordOf<Table>> selectRecord(Connection& connection, const QString& sql,
                                                          const std::vector<SqlValue>& args = {}) {
    std::optional<RecordOf<Table>> record;
    connection.forEachRow(sql, args, [&](const StatementRow& row) {
        if (!record)
            record = Table::map(row);
    });
    return record;
}

// Shape 6: the row with that id, or none.
[[nodiscard]] QString selectByIdSql(const TableInfo& table);

template <class Table> [[nodiscard]] auto recordById(Connection& connection, const QString& id) {
    return selectRecord<Table>(connection, selectByIdSql(Table::info()), {id});
}

[[nodiscard]] bool rowExists(Connection& connection, const TableInfo& table, const QString& id);

// Shape 1: the companion's id, or a new UUID v4, inserted with it; constraint errors pass through.
template <class Companion> QString createWithId(Connection& connection, Companion companion) {
    const QString id = companion.id.present() ? companion.id.value() : generateUuid();
    companion.id = id;
    insertRow(connection, companion);
    return id;
}

// Shape 2: writes the present columns onto the row with the companion's id; an absent column keeps its
// stored value. Whether a row has that id.
template <class Companion> bool replaceById(Connection& connection, const Companion& companion) {
    return replaceRow(connection, companion);
}

// Shape 4: insert when no row has the id, else shape 2. No transaction of its own.
template <class Companion> void upsertById(Connection& connection, const Companion& companion) {
    if (!companion.id.present())
        throw InvalidDataError(QStringLiteral("Cannot upsert ") + companion.toString() +
                               QStringLiteral(": its id is not present"));
    if (rowExists(connection, Companion::table(), companion.id.value()))
        replaceRow(connection, companion);
    else
        insertRow(connection, companion);
}

// Shape 5: the number of rows deleted.
int deleteById(Connection& connection, const TableInfo& table, const QString& id);

// Reads of aggregate columns; NULL reads as 0 or empty.
[[nodiscard]] qint64 integerValue(const SqlValue& value);
[[nodiscard]] double realValue(const SqlValue& value);
[[nodiscard]] QString textValue(const SqlValue& value);

} // namespace dao
} // namespace brixo
