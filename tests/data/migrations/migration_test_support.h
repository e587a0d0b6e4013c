#pragma once

#include "core/logging/app_logger.h"
#include "data/database/connection.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace brixo::testing {

// Opens the app database in `directory`, lets it migrate, and closes it again. Throws what the open threw.
void openAppDatabase(const QString& directory);

// Collects what is logged (from any thread) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages of that level containing `part`.
    [[nodiscard]] QStringList messages(LogLevel level, const QString& part = {}) const;

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecord> m_records;
};

// SHA-256 of the file's bytes; empty when it can't be read.
[[nodiscard]] QByteArray fileDigest(const QString& path);

// Breaks the page at the root of `table` as a failing disk would (its cell count no longer fits the page).
// The file keeps its size and still opens; reading that table, or checking the file, finds the damage.
void damageTable(const QString& directory, const QString& table);
// Cuts `bytes` off the end of the file.
void cutFile(const QString& path, qint64 bytes);

// A plain connection to the database file in `directory`, for arranging and inspecting it.
[[nodiscard]] std::unique_ptr<Connection> openFile(const QString& directory);

[[nodiscard]] QStringList texts(Connection& connection, const QString& sql,
                                const std::vector<SqlValue>& args = {});
[[nodiscard]] QString text(Connection& connection, const QString& sql,
                           const std::vector<SqlValue>& args = {});
[[nodiscard]] qint64 integer(Connection& connection, const QString& sql,
                             const std::vector<SqlValue>& args = {});
[[nodiscard]] qint64 rowCount(Connection& connection, const QString& table);

[[nodiscard]] QStringList userTableNames(Connection& connection);
[[nodiscard]] QStringList declaredTableNames();
[[nodiscard]] QStringList namedIndexes(Connection& connection);
// "name type NULL|NOT NULL" of every column, sorted, for comparing a file with the expected schema.
[[nodiscard]] QStringList columnShapes(Connection& connection, const QString& table);
// The checked-in schema a fresh file must have (expected_schema.txt), without its comment lines.
[[nodiscard]] QStringList expectedSchemaLines();
// The column shapes of `table` in that schema.
[[nodiscard]] QStringList expectedColumnShapes(const QString& table);

// The 17 indexes the maintenance at open makes.
[[nodiscard]] QStringList expectedNamedIndexes();

} // namespace brixo::testing
