/*
 * Changes the shape of an SQLite file in place, going by what the file's own catalogue reports at
 * that moment. Simple edits look for the table or column first and then run a single statement.
 * Where SQLite will not drop a column directly, the table is built anew as "<table>_new", filled
 * from the old one and renamed to its place. A rebuild ends with a search for rows whose parent is
 * gone, repeated until a pass changes nothing. The editor holds no state besides the connection,
 * so a check made after an edit sees its result.
 */
#include "data/migrations/schema_editor.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"
#include "data/tables/table_info.h"

#include <QSet>
#include <stdexcept>

namespace brixo {

namespace {

// The size is passed along because a string_view need not end in a NUL.
QString name(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// rebuild and ensureTable have to agree on this name, since one finishes what the other left under
// it. CREATE statements handed to rebuild must use it too.
QString newTableName(const QString& table) {
    return table + QStringLiteral("_new");
}

} // namespace

SchemaEditor::SchemaEditor(Connection& connection)
    : m_connection(connection) {}

bool SchemaEditor::tableExists(const QString& table) {
    return !m_connection
                .select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ?"),
                        {QStringLiteral("table"), table})
                .empty();
}

// A missing table gives an empty list, not an error, so callers that go on to alter the table call
// ensureTable first.
QStringList SchemaEditor::columnNames(const QString& table) {
    QStringList names;
    for (const auto& row :
         m_connection.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names << sqlText(row.value(0));
    return names;
}

void SchemaEditor::createTableIfMissing(const TableInfo& table) {
    if (!tableExists(name(table.sqlName)))
        m_connection.createTable(table);
}

void SchemaEditor::createMissingTables() {
    for (const TableInfo* table : allTables()) {
        if (tableExists(name(table->sqlName)))
            continue;
        m_connection.createTable(*table);
        AppLogger::warning(QStringLiteral("The database lacked the table %1; it was created empty")
                               .arg(name(table->sqlName)));
    }
}

void SchemaEditor::ensureTable(const TableInfo& table) {
    const QString sqlName = name(table.sqlName);
    if (tableExists(sqlName))
        return;
    // This state arises between the DROP and the RENAME in rebuild, when the copy holds the only
    // rows left. Creating an empty table here instead would strand them, and the next rebuild
    // would delete them with its DROP TABLE IF EXISTS.
    if (tableExists(newTableName(sqlName))) {
        m_connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                 .arg(quotedIdentifier(newTableName(sqlName)), quotedIdentifier(sqlName)));
        return;
    }
    m_connection.createTable(table);
}

void SchemaEditor::addColumnIfMissing(const TableInfo& table, std::string_view column) {
    ensureTable(table);
    // The columns are read after ensureTable because a table it has just created from the current
    // declaration may already have this one; adding it twice would fail.
    if (!columnNames(name(table.sqlName)).contains(name(column)))
        m_connection.addColumn(table, column);
}

void SchemaEditor::addColumnIfMissing(const TableInfo& table, const QString& column,
                                      const QString& definition) {
    ensureTable(table);
    const QString sqlName = name(table.sqlName);
    // `column` serves only for the check. `definition` goes into the statement as it is, so it
    // must begin with the column's name and be valid SQL.
    if (!columnNames(sqlName).contains(column))
        m_connection.execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quotedIdentifier(sqlName), definition));
}

void SchemaEditor::dropIndexesOn(const QString& table, const QString& column) {
    for (const auto& index :
         m_connection.select(QStringLiteral("SELECT name, origin FROM pragma_index_list(?)"), {table})) {
        if (sqlText(index.value(u"origin")) != u"c")
            continue; // UNIQUE and key indexes go with the column's constraint, not on their own
        const QString indexName = sqlText(index.value(u"name"));
        // One matching part is enough: an index over several columns is dropped whole when the
        // column is among them.
        const auto parts = m_connection.select(
            QStringLiteral("SELECT 1 FROM pragma_index_info(?) WHERE name = ?"), {indexName, column});
        if (!parts.empty())
            m_connection.execute(QStringLiteral("DROP INDEX %1").arg(quotedIdentifier(indexName)));
    }
}

void SchemaEditor::dropColumnIfPresent(const TableInfo& table, const QString& column) {
    const QString sqlName = name(table.sqlName);
    if (!columnNames(sqlName).contains(column))
        return;
    // SQLite refuses to drop a column that an index still uses. The rebuild relies on this step as
    // well, because it runs the remaining index statements again and one that names the dropped
    // column would fail.
    dropIndexesOn(sqlName, column);
    try {
        m_connection.transaction([&] {
            m_connection.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                     .arg(quotedIdentifier(sqlName), quotedIdentifier(column)));
        });
    } catch (const std::exception& error) {
        AppLogger::info(QStringLiteral("Rebuilding %1 to drop %2: %3")
                            .arg(sqlName, column, QString::fromUtf8(error.what())));
        rebuildWithoutColumn(table, column);
    }
}

namespace {

// The definition of a column the declaration does not know, as the file describes it.
QString undeclaredColumnDefinition(const SqlRow& column) {
    QString definition = quotedIdentifier(sqlText(column.value(u"name")));
    const QString type = sqlText(column.value(u"type"));
    if (!type.isEmpty())
        definition += QLatin1Char(' ') + type;
    if (sqlInteger(column.value(u"notnull")) != 0)
        definition += QStringLiteral(" NOT NULL");
    // NULL here means that the column has no default. The brackets let an expression such as
    // strftime('%s', 'now') stand as a default, which SQLite accepts only in brackets; a plain
    // literal is valid in them too.
    const SqlValue defaultValue = column.value(u"dflt_value");
    if (!std::holds_alternative<std::monostate>(defaultValue))
        definition += QStringLiteral(" DEFAULT (%1)").arg(sqlText(defaultValue));
    return definition;
}

} // namespace

void SchemaEditor::rebuildWithoutColumn(const TableInfo& table, const QString& dropped) {
    const QString sqlName = name(table.sqlName);
    QStringList copied;
    QStringList extraColumns;
    for (const auto& column : m_connection.select(
             QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"),
             {sqlName})) {
        const QString columnName = sqlText(column.value(u"name"));
        if (columnName == dropped)
            continue;
        copied << quotedIdentifier(columnName);
        // With "id", "mode" and "x" in the file, "mode" dropped and "x" undeclared, "id" and "x"
        // are copied and "x" gets its definition from the file. Without that definition the INSERT
        // would name a column the new table lacks.
        if (table.column(columnName.toStdString()) == nullptr)
            extraColumns << undeclaredColumnDefinition(column);
    }
    // The file's own indexes go with the old table; the ones on the dropped column are already gone.
    const QStringList indexes = [&] {
        // Read before the rebuild, as DROP TABLE also removes the index entries from the
        // catalogue. Automatic indexes have no SQL text and come back with the constraints of the
        // new table.
        QStringList statements;
        for (const auto& row :
             m_connection.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                                "tbl_name = ? AND sql IS NOT NULL"),
                                 {sqlName}))
            statements << sqlText(row.value(0));
        return statements;
    }();
    const QString columns = copied.join(QStringLiteral(", "));
    // The one arg call fills in all markers in a single pass, so a column name that contains "%1"
    // is not expanded again. Using %2 twice keeps the target and source columns in the same order.
    rebuild(sqlName, createStatementNamed(table, newTableName(sqlName), extraColumns),
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(quotedIdentifier(newTableName(sqlName)), columns, quotedIdentifier(sqlName)));
    // These statements name the table by its usual name, so they can run only after the rename.
    for (const QString& index : indexes)
        m_connection.execute(index);
}

void SchemaEditor::rebuild(const QString& table, const QString& createNew, const QString& copyRows) {
    m_connection.execute(
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedIdentifier(newTableName(table))));
    m_connection.execute(createNew);
    m_connection.execute(copyRows);
    // Relies on foreign keys being off: with enforcement on, DROP TABLE first deletes the rows,
    // which would cascade into child tables. Children go on naming `table` throughout, so they
    // refer to the new one after the rename.
    m_connection.execute(QStringLiteral("DROP TABLE %1").arg(quotedIdentifier(table)));
    m_connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                             .arg(quotedIdentifier(newTableName(table)), quotedIdentifier(table)));
    repairForeignKeys(table);
}

QString SchemaEditor::createStatementNamed(const TableInfo& table, const QString& newName,
                                           const QStringList& extraColumns) {
    QString statement = name(table.createStatement);
    const QString prefix = QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\"").arg(name(table.sqlName));
    // The prefix is cut off by length below, so a statement of another form would yield broken
    // SQL; it is rejected instead.
    if (!statement.startsWith(prefix))
        throw std::logic_error("unexpected form of a CREATE TABLE statement");
    if (!extraColumns.isEmpty()) {
        // Column definitions must come before table constraints. With "note" TEXT as the extra,
        // ("a" TEXT, PRIMARY KEY ("a")) becomes ("a" TEXT, "note" TEXT, PRIMARY KEY ("a"));
        // without such a clause the extra goes before the last bracket.
        qsizetype end = statement.lastIndexOf(QStringLiteral(", PRIMARY KEY ("));
        if (end < 0)
            end = statement.lastIndexOf(QLatin1Char(')'));
        statement.insert(end, QStringLiteral(", ") + extraColumns.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1").arg(quotedIdentifier(newName)) + statement.mid(prefix.size());
}

void SchemaEditor::repairForeignKeys(const QString& rebuiltTable) {
    // Tables that lost rows: references to them are broken by this rebuild, not by an older release.
    QSet<QString> lostRows{rebuiltTable};
    // Removing a row can orphan its own children, which only a new foreign_key_check shows, so
    // passes go on until one repairs nothing. Each repair empties a reference or deletes a row, so
    // the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& violation : m_connection.select(QStringLiteral("PRAGMA foreign_key_check"))) {
            const QString table = sqlText(violation.value(u"table"));
            if (table != rebuiltTable && !lostRows.contains(sqlText(violation.value(u"parent"))))
                continue;
            const Repair repair = repairViolation(violation);
            changed = changed || repair != Repair::None;
            if (repair == Repair::Removed)
                lostRows.insert(table);
        }
    }
}

QString SchemaEditor::rowLabel(const QString& table, const SqlValue& rowId) {
    // The test comes first because selecting a column that does not exist would raise an error and
    // stop the upgrade over a log text.
    if (!columnNames(table).contains(QStringLiteral("id")))
        return QStringLiteral("with rowid %1").arg(sqlText(rowId));
    const auto rows = m_connection.select(
        QStringLiteral("SELECT id FROM %1 WHERE rowid = ?").arg(quotedIdentifier(table)), {rowId});
    return rows.empty() ? QString() : sqlText(rows.front().value(0));
}

SchemaEditor::Repair SchemaEditor::repairViolation(const SqlRow& violation) {
    const QString table = sqlText(violation.value(u"table"));
    const SqlValue rowId = violation.value(u"rowid");
    const qint64 referenceId = sqlInteger(violation.value(u"fkid"));
    const QString parent = sqlText(violation.value(u"parent"));
    QStringList columns;
    bool setNull = false;
    // A foreign key over several columns is listed as one entry per column, all with the same id,
    // so the entries are gathered before the repair.
    for (const auto& reference : m_connection.select(
             QStringLiteral("SELECT id, \"from\", on_delete FROM pragma_foreign_key_list(?)"), {table})) {
        if (sqlInteger(reference.value(u"id")) != referenceId)
            continue;
        columns << sqlText(reference.value(u"from"));
        setNull = sqlText(reference.value(u"on_delete")) == u"SET NULL";
    }
    // Has to be read before the DELETE, after which the id could no longer be looked up.
    const QString row = rowLabel(table, rowId);
    if (setNull) {
        QStringList assignments;
        for (const QString& column : columns)
            assignments << quotedIdentifier(column) + QStringLiteral(" = NULL");
        m_connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                 .arg(quotedIdentifier(table), assignments.join(QStringLiteral(", "))),
                             {rowId});
        AppLogger::warning(QStringLiteral("Upgrade: %1 row %2 named a missing %3; %4 emptied")
                               .arg(table, row, parent, columns.join(QStringLiteral(", "))));
        return m_connection.changes() > 0 ? Repair::Emptied : Repair::None;
    }
    m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedIdentifier(table)),
                         {rowId});
    // A row with two broken references is reported twice; the second DELETE finds nothing and must
    // not count as a change.
    if (m_connection.changes() == 0)
        return Repair::None;
    AppLogger::warning(QStringLiteral("Upgrade: %1 row %2 named a missing %3 in %4; row removed")
                           .arg(table, row, parent, columns.join(QStringLiteral(", "))));
    return Repair::Removed;
}

} // namespace brixo
