#include "data/database/wal_checkpointer.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"

#include <sqlite3.h>

namespace brixo::detail {

namespace {

void logFailure(const QString& what) {
    AppLogger::warning(QStringLiteral("WAL checkpoint failed: %1").arg(what), QStringLiteral("brixo.db"));
}

// Passive: it takes no lock a writer or a reader waits for, and a busy answer (another checkpoint under
// way, the worker's closing one) leaves the copy to the next request. Answers the log's pages now in the
// file, -1 when it failed.
int checkpoint(Connection& connection) {
    int copied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(connection.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                             &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        logFailure(QString::fromUtf8(sqlite3_errmsg(connection.handle())));
    return rc == SQLITE_OK ? copied : -1;
}

} // namespace

WalCheckpointer::WalCheckpointer(QString filePath)
    : m_filePath(std::move(filePath))
    , m_thread([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

void WalCheckpointer::committed(int logPages) {
    m_logPages = logPages;
    if (logPages < pageLimit)
        return;
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_requested = true;
    m_wakeUp.notify_one();
}

void WalCheckpointer::finishCopy(Connection& writer) {
    const int copied = m_copied.exchange(-1, std::memory_order_acq_rel);
    if (copied < 0 || m_logPages - copied <= 0 || m_logPages - copied > writerPageLimit)
        return;
    checkpoint(writer);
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

void WalCheckpointer::run() {
    std::unique_ptr<Connection> connection;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [this] { return m_requested || m_stopping; });
            if (m_stopping)
                return;
            m_requested = false;
        }
        try {
            if (!connection)
                connection = Connection::open(m_filePath);
            m_copied.store(checkpoint(*connection), std::memory_order_release);
        } catch (const std::exception& error) {
            logFailure(QString::fromUtf8(error.what()));
            connection.reset(); // the next request opens again
        }
    }
}

} // namespace brixo::detail
