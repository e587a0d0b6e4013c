#include "data/daos/bare_sqlite.h"

namespace brixo::bench {

BareSqlite::BareSqlite(const QString& path, const char* pragmas) {
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(m_db, pragmas, nullptr, nullptr, nullptr);
}

BareSqlite::~BareSqlite() {
    for (sqlite3_stmt* statement : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* BareSqlite::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    m_statements.push_back(statement);
    return statement;
}

} // namespace brixo::bench
