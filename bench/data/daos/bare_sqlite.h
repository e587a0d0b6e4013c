#pragma once

#include "data/database/sql_value.h"

#include <QString>
#include <sqlite3.h>
#include <vector>

namespace brixo::bench {

// A bare sqlite3 connection for the baselines the benchmarks compare against: opened with the given
// pragmas, statements prepared once and finalized with it.
class BareSqlite {
public:
    BareSqlite(const QString& path, const char* pragmas);
    ~BareSqlite();
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    sqlite3_stmt* prepare(const char* sql);
    [[nodiscard]] int changes() const { return sqlite3_changes(m_db); }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// Steps the statement to its end and resets it: every row with each column read out as the layer reads
// it (texts as QString, blobs copied).
[[nodiscard]] std::vector<std::vector<SqlValue>> readAll(sqlite3_stmt* statement);

} // namespace brixo::bench
