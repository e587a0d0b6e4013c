/*
 * Builds and runs the INSERT, upsert and UPDATE statements that store a column map in one table.
 * Each public function calls checkIntegrity first, so a refused map never reaches SQL. The
 * inserting ones then pass the map through withClientDefaults, which puts the columns in table
 * order and computes a bit shape; insertStatement uses that shape to find cached text, and the
 * caller may edit the copy it gets. Values are bound to ? placeholders by position, so names and
 * arguments must be produced in the same order. Change counts and row ids are read straight after
 * execute, because a later write on the connection would replace them.
 */
#include "data/records/row_writer.h"

#include "data/converters/uuid.h"
#include "data/database/connection.h"
#include "data/records/integrity_check.h"
#include "data/records/record_errors.h"
#include "data/tables/table_info.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace brixo {

namespace {

// The quotes let a name that is also an SQL keyword, such as order, stand as an identifier.
QString quoted(std::string_view name) {
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

// The columns a write names, in column order, and which of the table's columns they are (one bit per column
// of a table of at most 64; none for a wider one).
struct CompleteColumns {
    ColumnMap columns;
    std::optional<std::uint64_t> shape;
};

// The present columns in column order, with the client defaults of absent ones filled in.
CompleteColumns withClientDefaults(const TableInfo& table, const ColumnMap& columns) {
    CompleteColumns complete;
    complete.columns.reserve(columns.size() + 1);
    std::uint64_t shape = 0;
    std::size_t index = 0;
    for (const ColumnInfo& column : table.columns) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const ColumnValue& entry) {
            return entry.column == column.sqlName;
        });
        const bool named = found != columns.end() || column.uuidClientDefault;
        if (found != columns.end())
            complete.columns.push_back(*found);
        else if (column.uuidClientDefault)
            complete.columns.push_back({column.sqlName, generateUuid()});
        // Shifting a 64-bit value by 64 or more is undefined, hence the bound on index.
        if (named && index < 64)
            shape |= std::uint64_t(1) << index;
        ++index;
    }
    // Beyond 64 columns, different column sets could end up with equal bits and share the wrong
    // text, so no shape is given and the text is built each time.
    if (table.columns.size() <= 64)
        complete.shape = shape;
    return complete;
}

// The key the conflict clause of an upsert names; the auto-increment key when the table lists none.
std::vector<std::string_view> conflictKey(const TableInfo& table) {
    std::vector<std::string_view> key(table.primaryKey.begin(), table.primaryKey.end());
    if (key.empty()) {
        for (const ColumnInfo& column : table.columns) {
            if (column.autoIncrement)
                key.push_back(column.sqlName);
        }
    }
    return key;
}

struct InsertStatement {
    QString sql;
    std::vector<SqlValue> args;
};

QString insertSql(const TableInfo& table, const ColumnMap& columns) {
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table.sqlName);
    // SQLite does not accept an empty column list, so a row without columns needs this separate
    // form. Otherwise columns id and name of table t give INSERT INTO "t" ("id", "name") VALUES
    // (?, ?).
    if (columns.empty())
        return sql + QStringLiteral(" DEFAULT VALUES");
    QStringList names;
    QStringList placeholders;
    for (const ColumnValue& entry : columns) {
        names.append(quoted(entry.column));
        placeholders.append(QStringLiteral("?"));
    }
    return sql + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           placeholders.join(QStringLiteral(", ")) + u')';
}

// One table and set of columns; the name is the table's own constant, which outlives the cache.
struct InsertShape {
    std::string_view table;
    std::uint64_t columns;
    bool operator==(const InsertShape&) const = default;
};

// Different shapes may hash alike; the map then tells them apart with operator==, which compares
// both fields.
struct InsertShapeHash {
    std::size_t operator()(const InsertShape& shape) const {
        return std::hash<std::string_view>()(shape.table) ^ std::hash<std::uint64_t>()(shape.columns);
    }
};

InsertStatement insertStatement(const TableInfo& table, const CompleteColumns& complete) {
    InsertStatement statement;
    if (complete.shape) {
        // The text is made once per shape: a journalled write inserts hundreds of rows of one shape, and
        // the worker thread is the only writer.
        thread_local std::unordered_map<InsertShape, QString, InsertShapeHash> texts;
        const InsertShape shape{table.sqlName, *complete.shape};
        auto found = texts.find(shape);
        if (found == texts.end())
            found = texts.emplace(shape, insertSql(table, complete.columns)).first;
        // The statement gets its own QString, so callers that replace or append text leave the
        // cached one as it was.
        statement.sql = found->second;
    } else {
        statement.sql = insertSql(table, complete.columns);
    }
    // Only the text is cached. The values come from this row, in the column order the text was
    // built with, so the nth value meets the nth placeholder.
    statement.args.reserve(complete.columns.size());
    for (const ColumnValue& entry : complete.columns)
        statement.args.push_back(entry.value);
    return statement;
}

int runUpdate(Connection& connection, const TableInfo& table, const ColumnMap& columns, const QString& where,
              const std::vector<SqlValue>& whereArgs) {
    // An empty SET list would not be valid SQL.
    if (columns.empty())
        return 0;
    QStringList assignments;
    std::vector<SqlValue> args;
    for (const ColumnValue& entry : columns) {
        assignments.append(quoted(entry.column) + QStringLiteral(" = ?"));
        args.push_back(entry.value);
    }
    // The SET placeholders come before those of the WHERE clause in the text, so the WHERE
    // arguments have to go last.
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    connection.execute(QStringLiteral("UPDATE ") + quoted(table.sqlName) + QStringLiteral(" SET ") +
                           assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
                       args);
    return connection.changes();
}

} // namespace

qint64 insertRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                 const RowText& rowText) {
    // The check sees the map as the caller gave it, before a missing UUID is generated. The flag
    // is true for inserts and false where absent columns keep their stored values.
    checkIntegrity(table, columns, true, rowText);
    const InsertStatement statement = insertStatement(table, withClientDefaults(table, columns));
    connection.execute(statement.sql, statement.args);
    return connection.lastInsertRowId();
}

bool insertRowOrIgnore(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                       const RowText& rowText) {
    checkIntegrity(table, columns, true, rowText);
    InsertStatement statement = insertStatement(table, withClientDefaults(table, columns));
    // Relies on insertSql starting with the six letters of INSERT: "INSERT INTO" becomes "INSERT
    // OR IGNORE INTO". A change to the start of that text has to be matched here.
    statement.sql.replace(0, 6, QStringLiteral("INSERT OR IGNORE"));
    connection.execute(statement.sql, statement.args);
    // SQLite reports 0 changes when the row was ignored.
    return connection.changes() > 0;
}

int updateRows(Connection& connection, const TableInfo& table, const ColumnMap& columns,
               const RowText& rowText, const QString& where, const std::vector<SqlValue>& whereArgs) {
    checkIntegrity(table, columns, false, rowText);
    return runUpdate(connection, table, columns, where, whereArgs);
}

void upsertRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
               const RowText& rowText) {
    checkIntegrity(table, columns, true, rowText);
    const CompleteColumns complete = withClientDefaults(table, columns);
    InsertStatement statement = insertStatement(table, complete);
    // With no columns the text ends in DEFAULT VALUES and gets no conflict clause.
    if (!complete.columns.empty()) {
        const auto key = conflictKey(table);
        QStringList keyNames;
        for (const auto column : key)
            keyNames.append(quoted(column));
        QStringList assignments;
        // `excluded` is the row the insert tried to add. Key columns are left out because they
        // already match, so key id with columns id and name gives ON CONFLICT("id") DO UPDATE SET
        // "name" = excluded."name". When only key columns are present, nothing remains to set and
        // the clause becomes DO NOTHING.
        for (const ColumnValue& entry : complete.columns) {
            if (std::find(key.begin(), key.end(), entry.column) == key.end())
                assignments.append(quoted(entry.column) + QStringLiteral(" = excluded.") +
                                   quoted(entry.column));
        }
        statement.sql += QStringLiteral(" ON CONFLICT(") + keyNames.join(QStringLiteral(", ")) + u')';
        statement.sql += assignments.isEmpty()
                             ? QStringLiteral(" DO NOTHING")
                             : QStringLiteral(" DO UPDATE SET ") + assignments.join(QStringLiteral(", "));
    }
    connection.execute(statement.sql, statement.args);
}

bool replaceRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                const RowText& rowText) {
    // The row exists: an absent column keeps its stored value, so only the present ones are checked.
    checkIntegrity(table, columns, false, rowText);
    const auto key = conflictKey(table);
    QStringList conditions;
    std::vector<SqlValue> keyArgs;
    // Each key column must be in the map; a missing one throws before any SQL runs, as the WHERE
    // clause would otherwise match more rows than the one meant.
    for (const auto column : key) {
        const auto found = std::find_if(columns.begin(), columns.end(), [column](const ColumnValue& entry) {
            return entry.column == column;
        });
        if (found == columns.end())
            throw InvalidDataError(QStringLiteral("Cannot replace ") + rowText() +
                                   QStringLiteral(": its primary key is not present"));
        conditions.append(quoted(column) + QStringLiteral(" = ?"));
        keyArgs.push_back(found->value);
    }
    ColumnMap values;
    std::copy_if(columns.begin(), columns.end(), std::back_inserter(values), [&](const ColumnValue& entry) {
        return std::find(key.begin(), key.end(), entry.column) == key.end();
    });
    // With only key columns there is nothing to update and runUpdate would return 0 even for an
    // existing row, so a SELECT answers whether it is there.
    if (values.empty())
        return !connection
                    .select(QStringLiteral("SELECT 1 FROM ") + quoted(table.sqlName) +
                                QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                            keyArgs)
                    .empty();
    // SQLite counts the rows matched by WHERE, so a row that already held the same values still
    // counts as found.
    return runUpdate(connection, table, values, conditions.join(QStringLiteral(" AND ")), keyArgs) > 0;
}

} // namespace brixo
