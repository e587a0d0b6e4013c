#pragma once

#include "data/database/sql_value.h"
#include "data/records/column_map.h"
#include "data/records/integrity_check.h"

#include <QString>
#include <vector>

namespace brixo {

class Connection;
struct TableInfo;

// The writes of a companion (or of a record written as a whole row). Each one runs the integrity check
// first and writes nothing when it fails (InvalidDataError). `rowText` gives the row's text form, quoted
// by that error.

// Inserts the present columns; an absent column with a client default gets its value here (a new UUID for
// `id`); with no column at all the row takes every default. Returns SQLite's rowid of the new row.
qint64 insertRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                 const RowText& rowText);

// The same, but a row that would repeat a primary key or a unique value is skipped without an error.
// Whether a row was inserted.
bool insertRowOrIgnore(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                       const RowText& rowText);

// Sets the present columns on the rows matching `where` (SQL after WHERE, with ? placeholders bound to
// `whereArgs`). Returns the number of rows changed; with no present column nothing runs and it is 0.
int updateRows(Connection& connection, const TableInfo& table, const ColumnMap& columns,
               const RowText& rowText, const QString& where, const std::vector<SqlValue>& whereArgs = {});

// Inserts, or when a row with the same primary key exists sets the same present columns on it.
void upsertRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
               const RowText& rowText);

// Replaces the row with the primary key of `columns` (which must hold the key) by those columns. Returns
// whether a row was found.
bool replaceRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                const RowText& rowText);

// A companion writes its present members; a record written as a whole row writes every field, an empty
// one as NULL.
template <class Row> [[nodiscard]] ColumnMap columnsToWrite(const Row& row) {
    if constexpr (requires { row.toColumns(); })
        return row.toColumns();
    else
        return row.toColumns(false);
}

template <class Row> qint64 insertRow(Connection& connection, const Row& row) {
    return insertRow(connection, Row::table(), columnsToWrite(row), [&row] { return row.toString(); });
}

template <class Row> bool insertRowOrIgnore(Connection& connection, const Row& row) {
    return insertRowOrIgnore(connection, Row::table(), columnsToWrite(row), [&row] { return row.toString(); });
}

template <class Row>
int updateRows(Connection& connection, const Row& row, const QString& where,
               const std::vector<SqlValue>& whereArgs = {}) {
    return updateRows(connection, Row::table(), columnsToWrite(row), [&row] { return row.toString(); }, where, whereArgs);
}

template <class Row> void upsertRow(Connection& connection, const Row& row) {
    upsertRow(connection, Row::table(), columnsToWrite(row), [&row] { return row.toString(); });
}

template <class Row> bool replaceRow(Connection& connection, const Row& row) {
    return replaceRow(connection, Row::table(), columnsToWrite(row), [&row] { return row.toString(); });
}

} // namespace brixo
