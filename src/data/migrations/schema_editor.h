#pragma once

#include "data/database/sql_row.h"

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
    // rebuilt from its current declaration plus every other column the file has beyond it.
    void dropColumnIfPresent(const TableInfo& table, const QString& column);
    // Each of the declared tables the file lacks, from its current declaration; existing ones stay as they
    // are.
    void createMissingTables();

    // Replaces `table` by "<table>_new", made by `createNew` and filled by `copyRows`, then repairs the
    // references the rebuild broke (see repairForeignKeys).
    void rebuild(const QString& table, const QString& createNew, const QString& copyRows);
    // The declaration's CREATE statement for another table name ("<table>_new"), with extra column
    // definitions after the declared columns.
    [[nodiscard]] static QString createStatementNamed(const TableInfo& table, const QString& name,
                                                      const QStringList& extraColumns = {});

    // Rows of the rebuilt table that name a missing parent, and rows that name a row the rebuild or this
    // repair removed: a SET NULL reference is emptied, any other row is removed, and so on down to the
    // last child. Each is logged; none stops the upgrade. Broken references elsewhere are left alone.
    void repairForeignKeys(const QString& rebuiltTable);

private:
    void rebuildWithoutColumn(const TableInfo& table, const QString& column);
    void dropIndexesOn(const QString& table, const QString& column);
    enum class Repair { None, Emptied, Removed };
    // The row's id for the log, or its rowid when the table has no id column.
    [[nodiscard]] QString rowLabel(const QString& table, const SqlValue& rowId);
    // Empties the reference or removes the row a foreign_key_check result names.
    Repair repairViolation(const SqlRow& violation);

    Connection& m_connection;
};

} // namespace brixo
