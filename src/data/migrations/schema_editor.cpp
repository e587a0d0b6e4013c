#include "data/migrations/schema_editor.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"
#include "data/migrations/sql_values.h"
#include "data/tables/table_info.h"

#include <stdexcept>

namespace brixo {

namespace {

QString name(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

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

QStringList SchemaEditor::columnNames(const QString& table) {
    QStringList names;
    for (const auto& row : m_connection.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        names << sqlText(row.value(u"name"));
    return names;
}

void SchemaEditor::createTableIfMissing(const TableInfo& table) {
    if (!tableExists(name(table.sqlName)))
        m_connection.createTable(table);
}

void SchemaEditor::ensureTable(const TableInfo& table) {
    const QString sqlName = name(table.sqlName);
    if (tableExists(sqlName))
        return;
    if (tableExists(newTableName(sqlName))) {
        m_connection.execute(
            QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(newTableName(sqlName), sqlName));
        return;
    }
    m_connection.createTable(table);
}

void SchemaEditor::addColumnIfMissing(const TableInfo& table, std::string_view column) {
    ensureTable(table);
    if (!columnNames(name(table.sqlName)).contains(name(column)))
        m_connection.addColumn(table, column);
}

void SchemaEditor::addColumnIfMissing(const TableInfo& table, const QString& column,
                                      const QString& definition) {
    ensureTable(table);
    const QString sqlName = name(table.sqlName);
    if (!columnNames(sqlName).contains(column))
        m_connection.execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2").arg(sqlName, definition));
}

void SchemaEditor::dropColumnIfPresent(const TableInfo& table, const QString& column) {
    const QString sqlName = name(table.sqlName);
    if (!columnNames(sqlName).contains(column))
        return;
    for (const auto& index : m_connection.select(QStringLiteral("PRAGMA index_list(\"%1\")").arg(sqlName))) {
        if (sqlText(index.value(u"origin")) != u"c")
            continue; // UNIQUE and key indexes go with the column's constraint, not on their own
        const QString indexName = sqlText(index.value(u"name"));
        for (const auto& part :
             m_connection.select(QStringLiteral("PRAGMA index_info(\"%1\")").arg(indexName))) {
            if (sqlText(part.value(u"name")) == column) {
                m_connection.execute(QStringLiteral("DROP INDEX \"%1\"").arg(indexName));
                break;
            }
        }
    }
    try {
        m_connection.transaction([&] {
            m_connection.execute(
                QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(sqlName, column));
        });
    } catch (const std::exception& error) {
        AppLogger::info(QStringLiteral("Rebuilding %1 to drop %2: %3")
                            .arg(sqlName, column, QString::fromUtf8(error.what())));
        rebuildFromDeclaration(table);
    }
}

void SchemaEditor::rebuild(const QString& table, const QString& createNew, const QString& copyRows) {
    m_connection.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(newTableName(table)));
    m_connection.execute(createNew);
    m_connection.execute(copyRows);
    m_connection.execute(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    m_connection.execute(
        QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(newTableName(table), table));
    repairForeignKeys(table);
}

void SchemaEditor::rebuildFromDeclaration(const TableInfo& table) {
    const QString sqlName = name(table.sqlName);
    const QStringList present = columnNames(sqlName);
    QStringList kept;
    for (const auto& column : table.columns) {
        if (present.contains(name(column.sqlName)))
            kept << QStringLiteral("\"%1\"").arg(name(column.sqlName));
    }
    const QString columns = kept.join(QStringLiteral(", "));
    rebuild(sqlName, createStatementNamed(table, newTableName(sqlName)),
            QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\"")
                .arg(newTableName(sqlName), columns, sqlName));
}

QString SchemaEditor::createStatementNamed(const TableInfo& table, const QString& newName) {
    const QString statement = name(table.createStatement);
    const QString prefix = QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\"").arg(name(table.sqlName));
    if (!statement.startsWith(prefix))
        throw std::logic_error("unexpected form of a CREATE TABLE statement");
    return QStringLiteral("CREATE TABLE \"%1\"").arg(newName) + statement.mid(prefix.size());
}

void SchemaEditor::repairForeignKeys(const QString& table) {
    const auto references = m_connection.select(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(table));
    const auto violations =
        m_connection.select(QStringLiteral("PRAGMA foreign_key_check(\"%1\")").arg(table));
    for (const auto& violation : violations) {
        const qint64 rowId = sqlInteger(violation.value(u"rowid"));
        const qint64 referenceId = sqlInteger(violation.value(u"fkid"));
        const QString parent = sqlText(violation.value(u"parent"));
        for (const auto& reference : references) {
            if (sqlInteger(reference.value(u"id")) != referenceId)
                continue;
            const QString column = sqlText(reference.value(u"from"));
            if (sqlText(reference.value(u"on_delete")) == u"SET NULL") {
                m_connection.execute(
                    QStringLiteral("UPDATE \"%1\" SET \"%2\" = NULL WHERE rowid = ?").arg(table, column),
                    {rowId});
                AppLogger::warning(QStringLiteral("Upgrade: %1 row %2 named a missing %3; %4 emptied")
                                       .arg(table, QString::number(rowId), parent, column));
            } else {
                m_connection.execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table),
                                     {rowId});
                AppLogger::warning(QStringLiteral("Upgrade: %1 row %2 named a missing %3 in %4; row removed")
                                       .arg(table, QString::number(rowId), parent, column));
            }
            break;
        }
    }
}

void SchemaEditor::deleteOrphanComandaItems() {
    if (tableExists(QStringLiteral("comanda_items")))
        m_connection.execute(
            QStringLiteral("DELETE FROM comanda_items WHERE comanda_id NOT IN (SELECT id FROM comandas)"));
}

} // namespace brixo
