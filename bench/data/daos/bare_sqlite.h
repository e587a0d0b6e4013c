#pragma once

#include "data/database/sql_value.h"

#include <QHash>
#include <QString>
#include <sqlite3.h>
#include <string>
#include <type_traits>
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
// The transactions list's joined select (sales with their user and currency, every column prefixed as the
// sales DAO reads them) with that WHERE clause, newest first.
[[nodiscard]] QByteArray transactionsSelect(const char* where);
// The line count of each sale whose id is the first column of a row, as the sales DAO reads them: IN lists
// of at most the connection's number of host parameters.
[[nodiscard]] QHash<QString, qint64> lineCounts(sqlite3* db, const std::vector<std::vector<SqlValue>>& sales);
// Binds `args` to the statement's parameters in order (std::string as text, floating point as double, the
// rest as integers), steps it to its end and resets it; whether it gave a row.
template <class... Args> bool run(sqlite3_stmt* statement, const Args&... args) {
    [[maybe_unused]] int index = 0;
    (
        [&](const auto& value) {
            ++index;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                sqlite3_bind_text(statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
            else if constexpr (std::is_floating_point_v<T>)
                sqlite3_bind_double(statement, index, value);
            else
                sqlite3_bind_int64(statement, index, value);
        }(args),
        ...);
    bool row = false;
    while (sqlite3_step(statement) == SQLITE_ROW)
        row = true;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return row;
}

} // namespace brixo::bench
