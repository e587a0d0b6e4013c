#include "data/database/wal_checkpointer.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"

#include <sqlite3.h>

namespace brixo::detail {

namespace {

void logFallback(const QString& why) {
    AppLogger::warning(QStringLiteral("WAL checkpoints run inside the commits again: %1").arg(why),
                       QStringLiteral("brixo.db"));
}

// Passive: it takes no lock a writer or a reader waits for. Answers SQLite's code and sets copied to the
// log's pages now in the file (-1 when the connection holds no log).
int checkpoint(sqlite3* connection, int& copied) {
    copied = -1;
    return sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
}

} // namespace

sqlite3* WalCheckpointer::openReadWrite(const QString& filePath) {
    sqlite3* connection = nullptr;
    // Without SQLITE_OPEN_CREATE: the writer made the file, and a missing one must not become a new empty
    // one. The first read finds the log; a connection that never read checkpoints nothing.
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(connection, 5000) == SQLITE_OK &&
        sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        return connection;
    logFallback(QStringLiteral("the checkpointer cannot open %1: %2")
                    .arg(filePath, QString::fromUtf8(sqlite3_errmsg(connection))));
    sqlite3_close(connection);
    return nullptr;
}

WalCheckpointer::WalCheckpointer(Opener open)
    : m_open(std::move(open)) {}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

void WalCheckpointer::attach(Connection& writer) {
    sqlite3_wal_hook(writer.handle(), &WalCheckpointer::onLogWritten, this);
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_thread.joinable())
        return;
    m_thread = std::thread([this, filePath = writer.filePath()] { run(filePath); });
}

// After each commit on the writer's thread.
int WalCheckpointer::onLogWritten(void* checkpointer, sqlite3* writer, const char* schema, int logPages) {
    auto& self = *static_cast<WalCheckpointer*>(checkpointer);
    self.m_logPages = logPages;
    if (logPages < pageLimit)
        return SQLITE_OK;
    if (self.running())
        self.request();
    else
        sqlite3_wal_checkpoint(writer, schema); // what SQLite's automatic checkpoint does in its place
    return SQLITE_OK;
}

void WalCheckpointer::request() {
    std::lock_guard lock(m_mutex);
    m_requested = true;
    m_wakeUp.notify_one();
}

void WalCheckpointer::finishCopy(Connection& writer) {
    const int copied = m_copied.exchange(-1, std::memory_order_acq_rel);
    const int left = m_logPages - copied;
    // After a failed copy the writer copies all of it, as SQLite's own checkpoint would have in the commit.
    if (copied < 0 || left <= 0 || (running() && left > writerPageLimit))
        return;
    int ignored = 0;
    checkpoint(writer.handle(), ignored);
}

void WalCheckpointer::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wakeUp.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool WalCheckpointer::nextRequest() {
    std::unique_lock lock(m_mutex);
    m_wakeUp.wait(lock, [this] { return m_requested || m_stopping; });
    m_requested = false;
    return !m_stopping;
}

void WalCheckpointer::run(const QString& filePath) {
    sqlite3* connection = m_open(filePath);
    if (connection == nullptr)
        return;
    m_running.store(true, std::memory_order_release);
    while (nextRequest()) {
        int copied = -1;
        const int rc = checkpoint(connection, copied);
        if (rc == SQLITE_BUSY) // another copy under way: the next request copies what it left
            continue;
        if (rc != SQLITE_OK || copied < 0) {
            logFallback(rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(connection))
                                        : QStringLiteral("the checkpointer's connection holds no log"));
            break;
        }
        m_copied.store(copied, std::memory_order_release);
    }
    m_running.store(false, std::memory_order_release);
    m_copied.store(0, std::memory_order_release); // what the failed copy left is the writer's to copy
    sqlite3_close(connection);
}

} // namespace brixo::detail
