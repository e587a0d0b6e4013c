#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace brixo {

class Connection;
struct TableInfo;

// Shape checks and edits shared by the upgrade steps. Each edit checks the file first, so a step can run
// again on a file that an older release left half upgraded.
class SchemaEditor {
public:
    explicit SchemaEditor(Connection& connection);

    [[nodiscard]] Connection& connection() { return m_connection; }

    [[nodiscard]] bool tableExists(const QString& table);
    [[nodiscard]] QStringList columnNames(const QString& table);

    void createTableIfMissing(const TableInfo& table);
    // Like createTableIfMissing, but first completes a rebuild that dropped the table and left
    // "<table>_new" behind without renaming it.
    void ensureTable(const TableInfo& table);
    void addColumnIfMissing(const TableInfo& table, std::string_view column);
    // For the few steps that add a column in a form other than its current declaration.
    void addColumnIfMissing(const TableInfo& table, const QString& column, const QString& definition);
    // Drops the indexes on the column first; when SQLite still refuses (UNIQUE, key, check), the table is
    // rebuilt from its current declaration, which no longer holds the column.
    void dropColumnIfPresent(const TableInfo& table, const QString& column);

    // Replaces `table` by "<table>_new", made by `createNew` and filled by `copyRows`, then repairs the
    // references of the rebuilt rows (see repairForeignKeys).
    void rebuild(const QString& table, const QString& createNew, const QString& copyRows);
    void rebuildFromDeclaration(const TableInfo& table);
    // The declaration's CREATE statement for another table name ("<table>_new").
    [[nodiscard]] static QString createStatementNamed(const TableInfo& table, const QString& name);

    // Rows that name a missing parent: a SET NULL reference is emptied, any other row is removed. Both are
    // logged; neither stops the upgrade.
    void repairForeignKeys(const QString& table);
    // What the cascade from comandas would have removed while foreign keys were off.
    void deleteOrphanComandaItems();

private:
    Connection& m_connection;
};

} // namespace brixo
