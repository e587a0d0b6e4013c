#pragma once

#include "data/database/connection.h"
#include "data/database/sql_row.h"
#include "data/tables/table_info.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace brixo::test {

// A real database file with every table holding two rows written in the stored forms: the first with
// every column set, the second with every nullable column NULL.
class RecordTestDatabase {
public:
    RecordTestDatabase();

    [[nodiscard]] Connection& connection() { return *m_connection; }
    // The rows of the table in insertion order, as SELECT * returns them.
    [[nodiscard]] std::vector<SqlRow> rows(const TableInfo& table);

private:
    void fill(const TableInfo& table);

    QTemporaryDir m_directory;
    std::unique_ptr<Connection> m_connection;
};

// An empty database file with every table.
class EmptyTestDatabase {
public:
    EmptyTestDatabase();

    [[nodiscard]] Connection& connection() { return *m_connection; }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<Connection> m_connection;
};

} // namespace brixo::test
