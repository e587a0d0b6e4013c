/*
 * Runs SQL on one SQLite connection and announces, once per commit, which tables were written.
 * Statements are prepared once, cached by text and run through Impl::run: the authorizer fills in
 * the tables a statement touches, the update hook reports changed rowids while it steps, and
 * finishStatement turns both into marks. Transactions nest as savepoints, each with its own level
 * of marks, and deliverCommitted passes the marks to the commit log and the listener once no
 * transaction is open. The connection is opened without SQLite's mutexes, so it must not be used
 * by two threads at once.
 */
#include "data/database/connection.h"

#include "core/logging/app_logger.h"
#include "data/database/change_marks.h"
#include "data/database/database_error.h"
#include "data/database/statement_row.h"
#include "data/tables/schema_tables.h"
#include "data/tables/table_info.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace brixo {

// Named rather than file-local: the connection's implementation holds them, and a class with a member of a
// file-local type warns (-Wsubobject-linkage) when this file is compiled inside a unity batch.
namespace connection_detail {

// What a statement reads and writes, as the authorizer reported it while preparing the statement.
struct StatementTables {
    // Added to the active read tracker after each completed run, which is how tablesReadBy learns
    // its result.
    QSet<QString> reads;
    // A list, not a set: every run of the statement walks it, and a set of one or two names is walked
    // slot by slot through its whole bucket span.
    std::vector<QString> writes;
    // A completed run of such a statement raises schemaGeneration, which makes cached column names
    // stale.
    bool changesSchema = false;

    // SQLite may report the same table several times for one statement, so a name is added once.
    void addWrite(const char* table) {
        QString name = QString::fromUtf8(table);
        if (std::find(writes.cbegin(), writes.cend(), name) == writes.cend())
            writes.push_back(std::move(name));
    }
};

// Owns its sqlite3_stmt, hence no copying. The text cache, a recent slot and a running call share
// it, and it is finalized when the last of them lets go.
struct CachedStatement {
    sqlite3_stmt* statement = nullptr;
    StatementTables tables;
    SqlRow::ColumnNames columnNames;
    // Zero matches no generation, as the connection starts counting at 1.
    quint64 namesSchemaGeneration = 0;
    // The UTF-8 form of the texts bound for the current run, which the bindings point into.
    std::unique_ptr<char[]> texts;
    std::size_t textsCapacity = 0;

    CachedStatement() = default;
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    ~CachedStatement() { sqlite3_finalize(statement); }
};

} // namespace connection_detail

namespace {

using connection_detail::CachedStatement;
using connection_detail::StatementTables;

// On reaching this many statements the cache is emptied as a whole, not one statement at a time.
constexpr qsizetype kStatementCacheLimit = 512;
// Slots of the lookup by text identity: 2^6, the top six bits of the text's hashed address.
constexpr std::size_t kRecentStatementSlots = 64;
// A statement keeps at most this much room for its bound texts between runs: a large one (a logo, a
// snapshot) gives its room back.
constexpr std::size_t kKeptTextBytes = 64 * 1024;

// True for SQLite's own tables such as sqlite_master, so they do not appear among reads and
// writes. A null name counts as internal, which spares the callers a conversion from null.
bool isInternalTable(const char* name) {
    return name == nullptr || std::strncmp(name, "sqlite_", 7) == 0;
}

} // namespace

// A statement found by the identity of its text: a caller that passes the same QString (a literal, or a
// copy of one kept text) finds it without hashing and comparing the whole text. The slot holds its own
// copy of the text, so while it is there no other text can occupy those characters.
struct RecentStatement {
    QString sql;
    std::shared_ptr<CachedStatement> entry;
};

// Its address is handed to SQLite as the callback argument, so it lives on the heap and stays put
// when its owner is moved.
struct Connection::Impl {
    sqlite3* db = nullptr;
    QString filePath;
    QHash<QString, std::shared_ptr<CachedStatement>> statements;
    std::array<RecentStatement, kRecentStatementSlots> recent;
    QStringEncoder utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    ChangeMarks marks;
    CommitLog commits;
    // Tells connections apart, so a write mark taken on one is not accepted by another.
    quint64 serial = nextSerial();
    // Open scopes: 0 is none, 1 the BEGIN, 2 and up one savepoint more each. The marks hold one
    // level more than this.
    int depth = 0;
    bool readOnly = false;
    quint64 schemaGeneration = 1;
    // Where the authorizer records tables; set while a statement is prepared or stepped and null
    // otherwise.
    StatementTables* authorizerTarget = nullptr;
    // Set while tablesReadBy runs its body; points into that call's local set.
    QSet<QString>* readTracker = nullptr;
    std::vector<QString>* textKeeper = nullptr;
    CommitListener commitListener;

    static quint64 nextSerial() {
        // Atomic, so that connections opened on different threads still get different numbers.
        static std::atomic<quint64> opened{0};
        return ++opened;
    }

    // The cached statements go first: while one is unfinalized, sqlite3_close_v2 only marks the
    // connection and leaves the real close until later. Members would otherwise be destroyed after
    // this body.
    ~Impl() {
        recent = {};
        statements.clear();
        sqlite3_close_v2(db);
    }

    // Reads the error SQLite holds for the connection, so no other call that could replace it may
    // come between the failure and this one.
    [[noreturn]] void fail(const QString& context) const {
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // message or the SQL is not taken for a placeholder.
        throw DatabaseError(sqlite3_extended_errcode(db),
                            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(db)), context));
    }

    static std::unique_ptr<Impl> openFile(const QString& filePath, int flags) {
        auto impl = std::make_unique<Impl>();
        impl->filePath = filePath;
        if (sqlite3_open_v2(filePath.toUtf8().constData(), &impl->db, flags | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the error text and is
            // closed by the destructor. Null means that not even the handle could be allocated.
            if (impl->db == nullptr)
                throw DatabaseError(SQLITE_NOMEM, QStringLiteral("Out of memory opening %1").arg(filePath));
            impl->fail(QStringLiteral("opening %1").arg(filePath));
        }
        sqlite3_extended_result_codes(impl->db, 1);
        sqlite3_set_authorizer(impl->db, &Impl::authorize, impl.get());
        return impl;
    }

    // Observes and permits: each path returns SQLITE_OK. SQLite also calls it for the bodies of
    // triggers a statement fires, so the tables they write are recorded with it.
    static int authorize(void* self, int action, const char* first, const char* second, const char*,
                         const char*) {
        StatementTables* target = static_cast<Impl*>(self)->authorizerTarget;
        if (target == nullptr)
            return SQLITE_OK;
        switch (action) {
        case SQLITE_READ:
            if (!isInternalTable(first))
                target->reads.insert(QString::fromUtf8(first));
            break;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            if (!isInternalTable(first))
                target->addWrite(first);
            break;
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
            target->addWrite(first);
            target->changesSchema = true;
            break;
        case SQLITE_ALTER_TABLE:
            // For ALTER TABLE the first argument is the database name and the second the table.
            target->addWrite(second);
            target->changesSchema = true;
            break;
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_INDEX:
        case SQLITE_DROP_INDEX:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_DROP_TRIGGER:
            target->changesSchema = true;
            break;
        default:
            break;
        }
        return SQLITE_OK;
    }

    // The kind of change is ignored: an inserted, updated or deleted row is marked alike.
    static void onRowChanged(void* self, int, const char*, const char* table, sqlite3_int64 rowid) {
        static_cast<Impl*>(self)->marks.markRow(table, rowid);
    }

    // Runs for a ROLLBACK and for a rollback SQLite does by itself, but not for ROLLBACK TO, whose
    // marks rollbackTransaction discards.
    static void onRollback(void* self) { static_cast<Impl*>(self)->marks.clearAll(); }

    static std::size_t recentSlot(const QString& sql) {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sql.constData()));
        // Shifting 64 bits right by 58 leaves 6, so the result lies between 0 and 63 and fits the
        // slot array.
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ULL) >> 58); // the top 6 bits
    }

    std::shared_ptr<CachedStatement> prepare(const QString& sql) {
        RecentStatement& slot = recent[recentSlot(sql)];
        // Same address and same length mean the same text here, because the slot's copy keeps
        // those characters allocated. Another text falling into this slot replaces it and is found
        // again through the full cache.
        if (slot.entry && slot.sql.constData() == sql.constData() && slot.sql.size() == sql.size())
            return slot.entry;
        std::shared_ptr<CachedStatement> entry = cached(sql);
        slot = {sql, entry};
        return entry;
    }

    // Prepares the first statement of the text; text holding several belongs in executeScript.
    std::shared_ptr<CachedStatement> cached(const QString& sql) {
        auto found = statements.constFind(sql);
        if (found != statements.cend())
            return found.value();
        auto entry = std::make_shared<CachedStatement>();
        const QByteArray utf8Sql = sql.toUtf8();
        authorizerTarget = &entry->tables;
        const int rc = sqlite3_prepare_v3(db, utf8Sql.constData(), static_cast<int>(utf8Sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &entry->statement, nullptr);
        // Cleared before a failure is thrown, since the target belongs to an entry that is then
        // destroyed.
        authorizerTarget = nullptr;
        if (rc != SQLITE_OK)
            fail(sql);
        // Blank text or a lone comment prepares without error but yields no statement.
        if (entry->statement == nullptr)
            throw DatabaseError(SQLITE_MISUSE, QStringLiteral("No statement in: %1").arg(sql));
        // A statement that is running or sits in a recent slot survives this through its shared
        // pointer.
        if (statements.size() >= kStatementCacheLimit)
            statements.clear();
        statements.insert(sql, entry);
        return entry;
    }

    // Room for the UTF-8 form of every text argument, each followed by its terminator.
    static std::size_t textRoom(const std::vector<SqlValue>& args) {
        std::size_t room = 0;
        for (const SqlValue& arg : args) {
            // One UTF-16 unit needs at most 3 bytes, and a surrogate pair takes 4 for its two
            // units. "año" reserves 3 * 3 + 1 = 10 bytes and uses 5, terminator included.
            if (const auto* text = std::get_if<QString>(&arg))
                room += 3 * static_cast<std::size_t>(text->size()) + 1;
        }
        return room;
    }

    // Texts are bound as UTF-8, the file's encoding, written into the statement's own buffer: SQLite would
    // otherwise convert each UTF-16 text into a buffer it allocates and frees on every run.
    void bind(CachedStatement& entry, const std::vector<SqlValue>& args, const QString& sql) {
        sqlite3_stmt* statement = entry.statement;
        const int expected = sqlite3_bind_parameter_count(statement);
        // Checked up front because SQLite would treat an unbound parameter as NULL without
        // complaint.
        if (expected != static_cast<int>(args.size())) {
            throw DatabaseError(SQLITE_RANGE, QStringLiteral("%1 arguments given, %2 expected (%3)")
                                                  .arg(args.size())
                                                  .arg(expected)
                                                  .arg(sql));
        }
        // The whole room is reserved before the first bind; growing the buffer later would leave
        // earlier bindings pointing at freed memory.
        const std::size_t room = textRoom(args);
        if (room > entry.textsCapacity) {
            entry.texts = std::make_unique_for_overwrite<char[]>(room);
            entry.textsCapacity = room;
        }
        char* next = entry.texts.get();
        // SQLITE_STATIC: the arguments and the buffer outlive the statement's run, and the bindings are
        // cleared after it.
        for (int i = 0; i < expected; ++i) {
            const int index = i + 1;
            const SqlValue& arg = args[static_cast<std::size_t>(i)];
            int rc = SQLITE_OK;
            if (const auto* integer = std::get_if<qint64>(&arg)) {
                rc = sqlite3_bind_int64(statement, index, *integer);
            } else if (const auto* real = std::get_if<double>(&arg)) {
                rc = sqlite3_bind_double(statement, index, *real);
            } else if (const auto* text = std::get_if<QString>(&arg)) {
                char* end = utf8.appendToBuffer(next, *text);
                *end = '\0';
                // The length excludes the terminator; the next text begins right behind it.
                rc = sqlite3_bind_text(statement, index, next, static_cast<int>(end - next), SQLITE_STATIC);
                next = end + 1;
            } else if (const auto* blob = std::get_if<QByteArray>(&arg)) {
                rc = sqlite3_bind_blob(statement, index, blob->constData(), static_cast<int>(blob->size()),
                                       SQLITE_STATIC);
            } else {
                // The remaining alternative of SqlValue stands for NULL.
                rc = sqlite3_bind_null(statement, index);
            }
            if (rc != SQLITE_OK)
                fail(sql);
        }
    }

    static void releaseLargeTexts(CachedStatement& entry) {
        // Judged by the reserved size, not the bytes used: a text of 30,000 units reserves 90,001
        // bytes and is given back even if it is plain ASCII.
        if (entry.textsCapacity > kKeptTextBytes) {
            entry.texts.reset();
            entry.textsCapacity = 0;
        }
    }

    // Call it once a row has been reached: stepping may re-prepare the statement after a schema
    // change, and a SELECT * can then have other columns.
    const SqlRow::ColumnNames& columnNames(CachedStatement& entry) {
        if (!entry.columnNames || entry.namesSchemaGeneration != schemaGeneration) {
            const int count = sqlite3_column_count(entry.statement);
            QList<QString> names;
            names.reserve(count);
            for (int i = 0; i < count; ++i)
                names.append(QString::fromUtf8(sqlite3_column_name(entry.statement, i)));
            // A new list is made instead of changing the old one, which rows read earlier may
            // still share.
            entry.columnNames = std::make_shared<const QList<QString>>(std::move(names));
            entry.namesSchemaGeneration = schemaGeneration;
        }
        return entry.columnNames;
    }

    // Steps the statement to its end; rows go to onRow when given. Marks and read tables are recorded
    // only for a statement that ran to completion. A row handler that throws leaves the statement reset,
    // so that it ends its read and runs again next time.
    template <class OnRow>
    void run(CachedStatement& entry, const std::vector<SqlValue>& args, const QString& sql, OnRow&& onRow) {
        sqlite3_stmt* statement = entry.statement;
        // The bindings are cleared before the buffer they point into may be released. The reset
        // also ends the statement's read, which would otherwise stay open.
        const auto rewind = [&] {
            authorizerTarget = nullptr;
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            releaseLargeTexts(entry);
        };
        try {
            // A bind can fail halfway, with earlier parameters already pointing at the arguments,
            // so it is rewound as well.
            bind(entry, args, sql);
        } catch (...) {
            rewind();
            throw;
        }
        authorizerTarget = &entry.tables; // a re-prepare after a schema change authorizes again
        int rc;
        try {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                onRow(statement);
        } catch (...) {
            rewind();
            throw;
        }
        // Rewinding comes before finishStatement because that may call the commit listener, which
        // should find the statement idle. The step's error is still held by the connection for
        // fail below.
        rewind();
        finishStatement(entry.tables, rc == SQLITE_DONE);
        if (rc != SQLITE_DONE)
            fail(sql);
    }

    void finishStatement(const StatementTables& tables, bool succeeded) {
        if (!succeeded) {
            // The hook may already have reported rows before the failure, for instance two rows of
            // an INSERT whose third breaks a constraint. Inside a transaction such marks stay, so
            // at worst a row is read again needlessly.
            if (depth == 0 && sqlite3_get_autocommit(db))
                marks.discardCommitted(); // the failed autocommit statement changed nothing
            return;
        }
        for (const QString& table : tables.writes)
            marks.mark(table);
        if (readTracker != nullptr)
            readTracker->unite(tables.reads);
        if (tables.changesSchema)
            ++schemaGeneration;
        deliverCommitted();
    }

    void deliverCommitted() {
        // depth covers transactions begun through this class; the autocommit test covers a BEGIN
        // that was executed as plain SQL.
        if (depth != 0 || !sqlite3_get_autocommit(db) || !marks.hasCommitted())
            return;
        // The marks are taken out and logged before the listener runs, so a listener that asks for
        // written rows finds this commit, and one that writes starts from empty marks.
        const ChangeMarks::Committed committed = marks.takeCommitted();
        commits.add(committed.rows);
        if (commitListener)
            commitListener(committed.tables);
    }

    void execute(const QString& sql, const std::vector<SqlValue>& args = {}) {
        std::shared_ptr<CachedStatement> entry = prepare(sql);
        run(*entry, args, sql, [](sqlite3_stmt*) {});
    }

    std::vector<SqlRow> select(const QString& sql, const std::vector<SqlValue>& args) {
        std::vector<SqlRow> rows;
        SqlRow::ColumnNames names;
        forEachRow(sql, args, [&](const StatementRow& row, const SqlRow::ColumnNames& rowNames) {
            // Every row of the result shares the name list taken at the first row.
            if (!names)
                names = rowNames;
            std::vector<SqlValue> values;
            values.reserve(static_cast<std::size_t>(row.size()));
            for (int i = 0; i < row.size(); ++i)
                values.push_back(row.value(i));
            rows.emplace_back(names, std::move(values));
        });
        return rows;
    }

    template <class OnRow>
    void forEachRow(const QString& sql, const std::vector<SqlValue>& args, OnRow&& onRow) {
        // Holding the shared pointer keeps the statement alive if a row handler runs other SQL
        // that empties the cache.
        std::shared_ptr<CachedStatement> entry = prepare(sql);
        const SqlRow::ColumnNames* names = nullptr;
        StatementRow::RunMemo memo{.kept = textKeeper};
        run(*entry, args, sql, [&](sqlite3_stmt* statement) {
            if (names == nullptr)
                names = &columnNames(*entry);
            onRow(StatementRow(statement, **names, &memo), *names);
        });
    }
};

Connection::Connection(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}

Connection::~Connection() = default;

// The timeout is set first, so that the check and the switch to WAL also wait for a busy file. WAL
// mode is recorded in the file itself, so the check runs before it; if the check throws, the
// journal mode is left as it was.
std::unique_ptr<Connection> Connection::open(const QString& filePath,
                                             const std::function<void(Connection&)>& checkBeforeWrites,
                                             std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<Connection> connection(
        new Connection(Impl::openFile(filePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)));
    sqlite3_update_hook(connection->m_impl->db, &Impl::onRowChanged, connection->m_impl.get());
    sqlite3_rollback_hook(connection->m_impl->db, &Impl::onRollback, connection->m_impl.get());
    connection->setBusyTimeout(busyTimeout);
    if (checkBeforeWrites)
        checkBeforeWrites(*connection);
    connection->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Every nested transaction is a savepoint whose rollback journal is a temporary file; on disk it costs
    // one write per page a savepoint first touches, which dominated long transactions made of DAO calls.
    connection->execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    return connection;
}

// The file must already exist, as the create flag is absent. No hooks are installed because there
// are no writes to report.
std::unique_ptr<Connection> Connection::openReadOnly(const QString& filePath,
                                                     std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<Connection> connection(new Connection(Impl::openFile(filePath, SQLITE_OPEN_READONLY)));
    connection->m_impl->readOnly = true;
    connection->setBusyTimeout(busyTimeout);
    return connection;
}

void Connection::execute(const QString& sql, const std::vector<SqlValue>& args) {
    m_impl->execute(sql, args);
}

std::vector<SqlRow> Connection::select(const QString& sql, const std::vector<SqlValue>& args) {
    return m_impl->select(sql, args);
}

// The row reads straight from the running statement, so it is valid only during the callback;
// values needed later must be copied out.
void Connection::forEachRow(const QString& sql, const std::vector<SqlValue>& args,
                            const std::function<void(const StatementRow&)>& onRow) {
    m_impl->forEachRow(sql, args,
                       [&onRow](const StatementRow& row, const SqlRow::ColumnNames&) { onRow(row); });
}

// Statements run one after another and uncached. No transaction is opened here: if the third one
// fails outside a transaction, the first two stay committed.
void Connection::executeScript(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    const char* end = next + utf8.size();
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        StatementTables tables;
        m_impl->authorizerTarget = &tables;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(m_impl->db, next, static_cast<int>(end - next), &statement, &tail);
        if (rc == SQLITE_OK && statement != nullptr) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
        }
        // tables ends with this pass of the loop, so the authorizer must not keep pointing at it.
        m_impl->authorizerTarget = nullptr;
        sqlite3_finalize(statement);
        if (statement == nullptr && rc == SQLITE_OK)
            break; // only whitespace or comments were left
        m_impl->finishStatement(tables, rc == SQLITE_DONE);
        // The error quotes just the failing statement, from its start to where SQLite stopped
        // parsing.
        if (rc != SQLITE_DONE)
            m_impl->fail(QString::fromUtf8(next, tail != nullptr ? tail - next : end - next).trimmed());
        next = tail;
    }
}

QString Connection::filePath() const {
    return m_impl->filePath;
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout) {
    execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout.count()));
}

// Counts the last INSERT, UPDATE or DELETE on this connection, without rows changed by triggers.
// Read it before another such statement runs.
int Connection::changes() const {
    return sqlite3_changes(m_impl->db);
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_impl->db);
}

// Counts scopes opened through beginTransaction; a BEGIN executed as plain SQL is not seen.
bool Connection::inTransaction() const {
    return m_impl->depth > 0;
}

int Connection::userVersion() {
    const std::vector<SqlRow> rows = select(QStringLiteral("PRAGMA user_version"));
    return static_cast<int>(std::get<qint64>(rows.front().value(0)));
}

// Stored in the file's header as part of the current transaction, so a rollback restores the old
// number.
void Connection::setUserVersion(int version) {
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Views do not count, and the name is compared case-sensitively.
bool Connection::tableExists(const QString& table) {
    return !select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                .empty();
}

bool Connection::columnExists(const QString& table, const QString& column) {
    return !select(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column})
                .empty();
}

void Connection::createTable(const TableInfo& table) {
    execute(QString::fromUtf8(table.createStatement.data(),
                              static_cast<qsizetype>(table.createStatement.size())));
}

void Connection::addColumn(const TableInfo& table, std::string_view column) {
    execute(table.addColumnStatement(column));
}

void Connection::createAllTables() {
    for (const TableInfo* table : allTables())
        createTable(*table);
}

// For writes the hooks did not see. Outside a transaction the listener is called at once; inside
// one the marks wait for the commit and vanish with a rollback. Which rows changed stays unknown,
// so rowsWrittenSince gives none for these tables across that commit.
void Connection::notifyTablesChanged(const QSet<QString>& tables) {
    for (const QString& table : tables)
        m_impl->marks.markUnreported(table);
    m_impl->deliverCommitted();
}

// Holds one listener: a new one replaces the old, an empty one turns the calls off. It runs inside
// the call that committed.
void Connection::setCommitListener(CommitListener listener) {
    m_impl->commitListener = std::move(listener);
}

QSet<QString> Connection::tablesReadBy(const std::function<void()>& body, std::vector<QString>* texts) {
    QSet<QString> tables;
    // Calls may nest: the inner one collects into its own set, which is added to the outer one at
    // the end.
    QSet<QString>* outer = std::exchange(m_impl->readTracker, &tables);
    std::vector<QString>* outerTexts = m_impl->textKeeper;
    // Without a list of its own, a nested call leaves the outer keeper in place.
    if (texts != nullptr)
        m_impl->textKeeper = texts;
    {
        // Runs also when body throws, so the tracker does not point at a set that has gone out of
        // scope.
        const auto restore = qScopeGuard([&] {
            m_impl->readTracker = outer;
            m_impl->textKeeper = outerTexts;
        });
        body();
    }
    if (outer != nullptr)
        outer->unite(tables);
    return tables;
}

// No mark is given inside a transaction, where a read could see rows that may still be rolled
// back. With a mark at commit 7, a later question unites the rows of commits 8, 9 and on.
std::optional<Connection::WriteMark> Connection::writeMark() {
    if (!sqlite3_get_autocommit(m_impl->db))
        return std::nullopt;
    return WriteMark{m_impl->serial, m_impl->commits.lastCommit(), dataVersion()};
}

std::optional<QSet<qint64>> Connection::rowsWrittenSince(const WriteMark& mark, const QString& table) {
    if (mark.connection != m_impl->serial || !sqlite3_get_autocommit(m_impl->db) ||
        mark.dataVersion != dataVersion())
        return std::nullopt;
    return m_impl->commits.rowsSince(mark.commit, table);
}

qint64 Connection::dataVersion() {
    return std::get<qint64>(select(QStringLiteral("PRAGMA data_version")).front().value(0));
}

sqlite3* Connection::handle() {
    return m_impl->db;
}

namespace {

QString savepointName(int depth) {
    return QStringLiteral("brixo_savepoint_%1").arg(depth);
}

// The order matters: the values index the two rows of kept texts below, open 0 and release 1.
enum class SavepointVerb { open, release };

QString makeSavepointStatement(SavepointVerb verb, int depth) {
    return (verb == SavepointVerb::open ? QStringLiteral("SAVEPOINT ") : QStringLiteral("RELEASE ")) +
           savepointName(depth);
}

// The usual depths' texts are made once, so that the statement cache finds them by identity instead of
// hashing a new text at every savepoint.
QString savepointStatement(SavepointVerb verb, int depth) {
    constexpr int keptDepths = 8;
    // Depths 0 to 7 use the kept texts; from 8 on the text is built on each call.
    if (depth >= keptDepths)
        return makeSavepointStatement(verb, depth);
    static const auto kept = [] {
        std::array<std::array<QString, keptDepths>, 2> made;
        for (int i = 0; i < keptDepths; ++i) {
            made[0][std::size_t(i)] = makeSavepointStatement(SavepointVerb::open, i);
            made[1][std::size_t(i)] = makeSavepointStatement(SavepointVerb::release, i);
        }
        return made;
    }();
    return kept[std::size_t(verb)][std::size_t(depth)];
}

} // namespace

// The level and the depth are raised after the statement succeeds, so a failed BEGIN leaves both
// as they were. IMMEDIATE takes the write lock at once, so waiting for another writer happens here
// and not midway; a read-only connection cannot take it.
void Connection::beginTransaction() {
    if (m_impl->depth == 0)
        m_impl->execute(m_impl->readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        m_impl->execute(savepointStatement(SavepointVerb::open, m_impl->depth));
    m_impl->marks.pushLevel();
    ++m_impl->depth;
}

void Connection::commitTransaction() {
    if (m_impl->depth == 1) {
        // If COMMIT fails, depth and marks are unchanged and the transaction can still be rolled
        // back. While it runs, depth is still 1, which holds delivery back until the marks have
        // moved to level 0.
        m_impl->execute(QStringLiteral("COMMIT"));
        m_impl->marks.releaseLevel();
        m_impl->depth = 0;
        m_impl->deliverCommitted();
    } else {
        // The savepoint was named by the depth before it was counted: opened at depth 1 it is
        // number 1, and depth is 2 by now. Nothing is delivered until the outermost commit.
        m_impl->execute(savepointStatement(SavepointVerb::release, m_impl->depth - 1));
        m_impl->marks.releaseLevel();
        --m_impl->depth;
    }
}

// Called from a destructor, possibly while another exception unwinds, so a failure is logged and
// not thrown.
void Connection::rollbackTransaction() noexcept {
    // SQLite may already have rolled the whole transaction back (e.g. after SQLITE_FULL).
    const bool stillOpen = !sqlite3_get_autocommit(m_impl->db);
    try {
        if (stillOpen && m_impl->depth == 1) {
            m_impl->execute(QStringLiteral("ROLLBACK"));
        } else if (stillOpen) {
            const QString name = savepointName(m_impl->depth - 1);
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes
            // it.
            m_impl->execute(QStringLiteral("ROLLBACK TO ") + name);
            m_impl->execute(QStringLiteral("RELEASE ") + name);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Rollback failed: %1").arg(QString::fromUtf8(error.what())),
                         QStringLiteral("brixo.db"));
    }
    // Done on each path, including a failed rollback and one SQLite had already made, so that
    // levels and depth stay in step as the outer scopes unwind.
    m_impl->marks.discardLevel();
    --m_impl->depth;
}

Connection::TransactionScope::TransactionScope(Connection& connection)
    : m_connection(connection) {
    m_connection.beginTransaction();
}

// Rolls back unless commit() completed, so leaving the scope early or by an exception undoes its
// writes.
Connection::TransactionScope::~TransactionScope() {
    if (!m_done)
        m_connection.rollbackTransaction();
}

void Connection::TransactionScope::commit() {
    m_connection.commitTransaction();
    // Set after the commit succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace brixo
