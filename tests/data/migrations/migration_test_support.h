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
// "name type notnull" of every column, for comparing a file with the declarations.
[[nodiscard]] QStringList columnShapes(Connection& connection, const QString& table);
[[nodiscard]] QStringList declaredColumnShapes(const QString& table);

// The 17 indexes the maintenance at open makes.
[[nodiscard]] QStringList expectedNamedIndexes();

} // namespace brixo::testing
