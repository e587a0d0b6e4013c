/*
 * Runs SQL straight through the sqlite3 C API, as the yardstick for the application's data layer.
 * BareSqlite owns a connection and the statements prepared on it, and readAll turns a statement's
 * rows into SqlValues. lineCounts then takes such rows and asks for the line count of each sale in
 * them, so the select must put the sale id in the first column.
 */
#include "data/daos/bare_sqlite.h"

#include "data/daos/dao_support.h"
#include "data/records/currency.h"
#include "data/records/sale.h"
#include "data/records/user.h"

#include <algorithm>

namespace brixo::bench {

// Without the CREATE flag the file must already exist. NOMUTEX drops SQLite's own locking, so a
// connection must not be used by two threads at once.
BareSqlite::BareSqlite(const QString& path, const char* pragmas) {
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(m_db, pragmas, nullptr, nullptr, nullptr);
}

// Statements go first: sqlite3_close_v2 would otherwise keep the connection alive until the last
// of them was finalized.
BareSqlite::~BareSqlite() {
    for (sqlite3_stmt* statement : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

// The connection keeps ownership, so a caller must not finalize the result. PERSISTENT tells
// SQLite that the statement will be kept and reused.
sqlite3_stmt* BareSqlite::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    m_statements.push_back(statement);
    return statement;
}

std::vector<std::vector<SqlValue>> readAll(sqlite3_stmt* statement) {
    std::vector<std::vector<SqlValue>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        const int count = sqlite3_data_count(statement);
        row.reserve(size_t(count));
        for (int c = 0; c < count; ++c) {
            // The type is asked before the value is read, because reading may convert the value
            // and leave its type undefined. Texts and blobs are copied, as SQLite's pointers last
            // only until the next step.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                row.emplace_back(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                      sqlite3_column_bytes(statement, c)));
                break;
            case SQLITE_BLOB:
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                            sqlite3_column_bytes(statement, c)));
                break;
            default:
                row.emplace_back();
            }
        }
    }
    // Lets the statement be run again and ends the read it held open.
    sqlite3_reset(statement);
    return rows;
}

QByteArray transactionsSelect(const char* where) {
    // The clause is pasted in as SQL text; its placeholders are left for the caller to bind. The
    // arguments are replaced in a single pass, so a "%1" inside the clause stays as written.
    return QStringLiteral(
               "SELECT %1, %2, %3 FROM sales LEFT OUTER JOIN users ON users.id = sales.served_by_user_id "
               "LEFT OUTER JOIN currencies ON currencies.id = sales.currency_id WHERE %4 ORDER BY "
               "sales.created_at DESC")
        .arg(dao::prefixedColumns(SalesTable::info(), u"sales"),
             dao::prefixedColumns(UsersTable::info(), u"users"),
             dao::prefixedColumns(CurrenciesTable::info(), u"currencies"), QLatin1String(where))
        .toUtf8();
}

QHash<QString, qint64> lineCounts(sqlite3* db, const std::vector<std::vector<SqlValue>>& sales) {
    // A limit of -1 reads the current value without changing it.
    const auto limit = std::size_t(sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    QHash<QString, qint64> counts;
    // With a limit of 32,766, 100,000 sales take three full chunks and one of 1,702. No sales
    // means no query and an empty result.
    for (std::size_t start = 0; start < sales.size(); start += limit) {
        const std::size_t size = std::min(limit, sales.size() - start);
        QByteArray sql = "SELECT sale_id, COUNT(id) AS cnt FROM sale_items WHERE sale_id IN (?";
        for (std::size_t i = 1; i < size; ++i)
            sql += ",?";
        sql += ") GROUP BY sale_id";
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr);
        for (std::size_t i = 0; i < size; ++i) {
            const QByteArray id = std::get<QString>(sales[start + i][0]).toUtf8();
            // Parameters count from 1, and SQLITE_TRANSIENT makes SQLite copy the id, which is
            // gone after this pass.
            sqlite3_bind_text(count, int(i + 1), id.constData(), int(id.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(count) == SQLITE_ROW)
            counts.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(count, 0))),
                          sqlite3_column_int64(count, 1));
        sqlite3_finalize(count);
    }
    // A sale without lines forms no group, so it is absent here instead of present with 0.
    return counts;
}

} // namespace brixo::bench
