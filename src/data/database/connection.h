#pragma once

#include "data/database/sql_row.h"
#include "data/database/sql_value.h"

#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace brixo {

class StatementRow;
struct TableInfo;

// One SQLite connection, used from one thread only. Statements are prepared once per SQL text and reused.
// Every write marks the tables it touched; the marks of a transaction reach the commit listener only
// after the outermost COMMIT succeeded, and nothing of a rolled-back transaction or savepoint does.
class Connection {
public:
    using CommitListener = std::function<void(const QSet<QString>& tables)>;

    // Opens (or creates) the file and sets it up: "PRAGMA busy_timeout = 5000" (or the given time-out),
    // "PRAGMA journal_mode = WAL". checkBeforeWrites runs between the two, while nothing has been written to
    // the file yet; when it throws, the file is closed as it was found.
    [[nodiscard]] static std::unique_ptr<Connection>
    open(const QString& filePath, const std::function<void(Connection&)>& checkBeforeWrites = {},
         std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(5000));
    // Opens an existing file for reading only, beside the worker's connection: under WAL its transactions
    // read one consistent view while the worker goes on writing. Its transactions begin deferred.
    [[nodiscard]] static std::unique_ptr<Connection>
    openReadOnly(const QString& filePath,
                 std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(5000));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const QString& sql, const std::vector<SqlValue>& args = {});
    [[nodiscard]] std::vector<SqlRow> select(const QString& sql, const std::vector<SqlValue>& args = {});
    // The same select, each row handed to onRow while the statement stands on it rather than copied into
    // a SqlRow first. onRow must not run this same statement text again.
    void forEachRow(const QString& sql, const std::vector<SqlValue>& args,
                    const std::function<void(const StatementRow&)>& onRow);
    // Several statements separated by ';', without arguments; each runs as written.
    void executeScript(const QString& sql);

    [[nodiscard]] QString filePath() const;
    void setBusyTimeout(std::chrono::milliseconds timeout);

    [[nodiscard]] int changes() const;
    [[nodiscard]] qint64 lastInsertRowId() const;

    // Runs body() inside BEGIN IMMEDIATE..COMMIT (BEGIN..COMMIT on a read-only connection), or inside a
    // SAVEPOINT when a transaction is already open.
    // Any exception rolls the transaction (or savepoint) back and is rethrown.
    template <class F> auto transaction(F&& body);
    [[nodiscard]] bool inTransaction() const;

    [[nodiscard]] int userVersion();
    void setUserVersion(int version);
    [[nodiscard]] bool tableExists(const QString& table);
    [[nodiscard]] bool columnExists(const QString& table, const QString& column);

    void createTable(const TableInfo& table);
    void addColumn(const TableInfo& table, std::string_view column);
    // Every table of the schema, in creation order.
    void createAllTables();

    // Marks tables whose change SQLite reports to nobody (e.g. a write made through handle()).
    void notifyTablesChanged(const QSet<QString>& tables);
    void setCommitListener(CommitListener listener);
    // The tables the statements run inside body() read from. When `texts` is given, the texts those
    // statements' rows gave are added to it too (at most StatementRow::keptLimit a statement), so that a
    // caller can hold references to them.
    [[nodiscard]] QSet<QString> tablesReadBy(const std::function<void()>& body,
                                             std::vector<QString>* texts = nullptr);

    // A point in this connection's commits, for a reader that reads again only the rows written after it.
    struct WriteMark {
        quint64 connection = 0;
        quint64 commit = 0;
        qint64 dataVersion = 0;
    };
    // None while a transaction is open: what it wrote is not committed yet.
    [[nodiscard]] std::optional<WriteMark> writeMark();
    // The rowids of the table's rows inserted or updated since the mark. None when that is not known: the
    // mark is another connection's or too old, another connection committed since, a write came without
    // row reports, or a transaction is open. Rows can vanish unreported (a delete of the whole table, a
    // REPLACE), so a reader lists the rows there are and reads again those among these.
    [[nodiscard]] std::optional<QSet<qint64>> rowsWrittenSince(const WriteMark& mark, const QString& table);

    [[nodiscard]] sqlite3* handle();

private:
    struct Impl;
    explicit Connection(std::unique_ptr<Impl> impl);

    class TransactionScope {
    public:
        explicit TransactionScope(Connection& connection);
        ~TransactionScope();
        TransactionScope(const TransactionScope&) = delete;
        TransactionScope& operator=(const TransactionScope&) = delete;
        void commit();

    private:
        Connection& m_connection;
        bool m_done = false;
    };

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;
    [[nodiscard]] qint64 dataVersion();

    std::unique_ptr<Impl> m_impl;
};

template <class F> auto Connection::transaction(F&& body) {
    TransactionScope scope(*this);
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        std::invoke(body);
        scope.commit();
    } else {
        auto result = std::invoke(body);
        scope.commit();
        return result;
    }
}

} // namespace brixo
