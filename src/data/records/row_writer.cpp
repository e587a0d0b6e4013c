#include "data/records/row_writer.h"

#include "data/converters/uuid.h"
#include "data/database/connection.h"
#include "data/records/integrity_check.h"
#include "data/records/record_errors.h"
#include "data/tables/table_info.h"

#include <QStringList>
#include <algorithm>

namespace brixo {

namespace {

QString quoted(std::string_view name) {
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

// The present columns in column order, with the client defaults of absent ones filled in.
ColumnMap withClientDefaults(const TableInfo& table, const ColumnMap& columns) {
    ColumnMap complete;
    for (const ColumnInfo& column : table.columns) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const ColumnValue& entry) {
            return entry.column == column.sqlName;
        });
        if (found != columns.end())
            complete.push_back(*found);
        else if (column.uuidClientDefault)
            complete.push_back({column.sqlName, generateUuid()});
    }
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

InsertStatement insertStatement(const TableInfo& table, const ColumnMap& columns) {
    InsertStatement statement{QStringLiteral("INSERT INTO ") + quoted(table.sqlName), {}};
    if (columns.empty()) {
        statement.sql += QStringLiteral(" DEFAULT VALUES");
        return statement;
    }
    QStringList names;
    QStringList placeholders;
    for (const ColumnValue& entry : columns) {
        names.append(quoted(entry.column));
        placeholders.append(QStringLiteral("?"));
        statement.args.push_back(entry.value);
    }
    statement.sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     placeholders.join(QStringLiteral(", ")) + u')';
    return statement;
}

int runUpdate(Connection& connection, const TableInfo& table, const ColumnMap& columns, const QString& where,
              const std::vector<SqlValue>& whereArgs) {
    if (columns.empty())
        return 0;
    QStringList assignments;
    std::vector<SqlValue> args;
    for (const ColumnValue& entry : columns) {
        assignments.append(quoted(entry.column) + QStringLiteral(" = ?"));
        args.push_back(entry.value);
    }
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    connection.execute(QStringLiteral("UPDATE ") + quoted(table.sqlName) + QStringLiteral(" SET ") +
                           assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
                       args);
    return connection.changes();
}

} // namespace

qint64 insertRow(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                 const RowText& rowText) {
    checkIntegrity(table, columns, true, rowText);
    const InsertStatement statement = insertStatement(table, withClientDefaults(table, columns));
    connection.execute(statement.sql, statement.args);
    return connection.lastInsertRowId();
}

bool insertRowOrIgnore(Connection& connection, const TableInfo& table, const ColumnMap& columns,
                       const RowText& rowText) {
    checkIntegrity(table, columns, true, rowText);
    InsertStatement statement = insertStatement(table, withClientDefaults(table, columns));
    statement.sql.replace(0, 6, QStringLiteral("INSERT OR IGNORE"));
    connection.execute(statement.sql, statement.args);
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
    const ColumnMap complete = withClientDefaults(table, columns);
    InsertStatement statement = insertStatement(table, complete);
    if (!complete.empty()) {
        const auto key = conflictKey(table);
        QStringList keyNames;
        for (const auto column : key)
            keyNames.append(quoted(column));
        QStringList assignments;
        for (const ColumnValue& entry : complete) {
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
    if (values.empty())
        return !connection
                    .select(QStringLiteral("SELECT 1 FROM ") + quoted(table.sqlName) +
                                QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                            keyArgs)
                    .empty();
    return runUpdate(connection, table, values, conditions.join(QStringLiteral(" AND ")), keyArgs) > 0;
}

} // namespace brixo
