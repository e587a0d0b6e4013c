/*
 * Runs database requests one at a time on a thread that opens the connection when the first
 * request needs it. post() queues a job from another thread under the mutex; run() takes it, opens
 * the file if necessary, runs the job, then reruns the watches whose tables were changed by its
 * commits. The connection's commit listener links the two halves by collecting table names, which
 * rerunWatches() takes. A failed open goes to the waiting job through fail(), and the loop carries
 * on. stop() lets the queue drain before the thread closes the connection.
 */
#include "data/database/database_worker.h"

#include "core/logging/app_logger.h"
#include "data/database/database_error.h"
#include "data/database/database_open_error.h"
#include "data/database/spin_wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace brixo::detail {

namespace {

constexpr auto kIdleSpin = std::chrono::microseconds(200);
constexpr auto kBusyRetryPause = std::chrono::milliseconds(50);
// An open attempt waits this long at most for a held file, so that a wait shows within a moment.
constexpr auto kOpenAttemptWait = std::chrono::milliseconds(250);

bool isBusy(const DatabaseError& error) {
    // Extended SQLite codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, which is SQLITE_BUSY.
    return (error.code() & 0xff) == SQLITE_BUSY;
}

void reportWatchError(WatchState& state, const std::function<void(std::exception_ptr)>& onError,
                      std::exception_ptr error) {
    if (onError) {
        state.deliver([onError, error] { onError(error); });
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        AppLogger::error(QStringLiteral("Watch query failed: %1").arg(QString::fromUtf8(failure.what())),
                         QStringLiteral("brixo.db"));
    } catch (...) {
        AppLogger::error(QStringLiteral("Watch query failed"), QStringLiteral("brixo.db"));
    }
}

} // namespace

// Puts a watch's first run through the same queue as other requests. The expected result is
// counted once on construction and settled once, whether the job runs, fails or is destroyed
// unrun.
class DatabaseWorker::WatchStartJob final : public DatabaseJob {
public:
    WatchStartJob(DatabaseWorker& worker, std::shared_ptr<WatchEntry> entry,
                  std::shared_ptr<FirstResultWait> wait)
        : m_worker(worker)
        , m_entry(std::move(entry))
        , m_wait(std::move(wait)) {
        // Counted before the job can reach the queue, so the worker's arrived() cannot lower the
        // count first.
        if (m_wait)
            m_wait->expect();
    }
    ~WatchStartJob() override { settle(); }
    WatchStartJob(const WatchStartJob&) = delete;
    WatchStartJob& operator=(const WatchStartJob&) = delete;

    void run(Connection&) noexcept override {
        if (m_entry->state->active) { // else stopped before its first run
            m_worker.m_watches.push_back(m_entry);
            m_worker.runWatch(*m_entry, m_wait.get());
        }
        settle();
    }

    void fail(std::exception_ptr error) noexcept override {
        reportWatchError(*m_entry->state, m_entry->onError, error);
        settle();
    }

private:
    void settle() {
        // Emptying m_wait makes a second call do nothing, so the destructor can settle again after
        // run() or fail().
        if (auto wait = std::exchange(m_wait, nullptr))
            wait->arrived();
    }

    DatabaseWorker& m_worker;
    std::shared_ptr<WatchEntry> m_entry;
    std::shared_ptr<FirstResultWait> m_wait;
};

DatabaseWorker::DatabaseWorker(QString directoryPath, QString filePath,
                               std::function<void(Connection&)> onOpen,
                               std::function<void(Connection&)> checkBeforeWrites, BusyTimeouts busyTimeouts,
                               std::function<void()> onBusyWait)
    : m_directoryPath(std::move(directoryPath))
    , m_filePath(std::move(filePath))
    , m_onOpen(std::move(onOpen))
    , m_checkBeforeWrites(std::move(checkBeforeWrites))
    , m_busyTimeouts(busyTimeouts)
    , m_onBusyWait(std::move(onBusyWait)) {
    setObjectName(QStringLiteral("brixo.db"));
}

DatabaseWorker::~DatabaseWorker() {
    // Joined here because run() still uses the members, which are destroyed once this body ends.
    stop();
}

void DatabaseWorker::post(std::unique_ptr<DatabaseJob> job) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_queue.push_back(std::move(job));
            m_pending.fetch_add(1, std::memory_order_release);
            m_wakeUp.notify_one();
            return;
        }
    }
    // Reached with the mutex released, so a failure handler that calls post() again does not
    // deadlock.
    job->fail(
        std::make_exception_ptr(DatabaseError(SQLITE_MISUSE, QStringLiteral("The database is closed"))));
}

void DatabaseWorker::addWatch(std::shared_ptr<WatchEntry> entry, std::shared_ptr<FirstResultWait> wait) {
    post(std::make_unique<WatchStartJob>(*this, std::move(entry), std::move(wait)));
}

void DatabaseWorker::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wakeUp.notify_one();
    }
    // The worker itself must not call this, as a thread cannot wait for its own end. A repeated
    // call finds the thread finished and returns.
    wait();
}

std::unique_ptr<DatabaseJob> DatabaseWorker::nextJob() {
    // Requests often come back to back; a short spin saves the cost of sleeping and being woken.
    // A watch stopped meanwhile is let go of at once, while nothing waits for the worker.
    spinWait(
        kIdleSpin, [this] { return m_pending.load(std::memory_order_acquire) != 0; },
        [this] { dropStoppedWatches(); });
    std::unique_lock lock(m_mutex);
    m_wakeUp.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
    // The wait ended with nothing queued, so stopping is set; jobs queued before stop() have all
    // been handed out by then.
    if (m_queue.empty())
        return nullptr;
    std::unique_ptr<DatabaseJob> job = std::move(m_queue.front());
    m_queue.pop_front();
    m_pending.fetch_sub(1, std::memory_order_relaxed);
    return job;
}

void DatabaseWorker::run() {
    while (std::unique_ptr<DatabaseJob> job = nextJob()) {
        Connection* connection = nullptr;
        try {
            connection = openConnection();
        } catch (...) {
            job->fail(std::current_exception());
            // Counted on this path as well, since the failure may have posted an event that a
            // later handed-over result must not overtake.
            FirstResultWait::posted();
            continue;
        }
        dropStoppedWatches();
        job->run(*connection);
        rerunWatches();
        FirstResultWait::posted();
        // Freed after the answer and the watch results are out, so the cost of freeing does not
        // delay them.
        m_displacedTexts.clear();
    }
    m_watches.clear();
    m_connection.reset();
}

Connection* DatabaseWorker::openConnection() {
    if (m_connection)
        return m_connection.get();
    // Taking the flag uses up one retry request: it clears the remembered failure, and a further
    // busy failure is remembered anew.
    if (m_retryOpen.exchange(false, std::memory_order_acq_rel))
        m_busyFailure = nullptr;
    if (m_busyFailure)
        std::rethrow_exception(m_busyFailure);
    try {
        m_connection = openWaitingWhileBusy();
    } catch (...) {
        const DatabaseOpenError error = DatabaseOpenError::fromFailure(std::current_exception(), m_filePath);
        AppLogger::error(error.logText(), QStringLiteral("brixo.db"));
        // Other causes are not remembered, so the next request tries the open again.
        if (error.cause() == DatabaseOpenError::Cause::Busy)
            m_busyFailure = std::make_exception_ptr(error);
        throw error;
    }
    // Set after m_onOpen has run, so commits made there are not collected. Several commits in one
    // job add up to one set.
    m_connection->setCommitListener([this](const QSet<QString>& tables) { m_changedTables.unite(tables); });
    return m_connection.get();
}

// Another process may hold the file for a while (a backup tool, a second copy of the application just
// closing): the open starts again until the time allowed has passed. Each attempt waits a moment at most,
// so the wait is announced early and the whole open never takes much longer than the time allowed.
std::unique_ptr<Connection> DatabaseWorker::openWaitingWhileBusy() {
    const QDeadlineTimer deadline(m_busyTimeouts.open);
    bool waitLogged = false;
    for (;;) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        try {
            // The shortest limit wins: with 5000 ms per statement and 100 ms left, the attempt
            // waits 100 ms rather than 250. Even with no time left, one attempt is made with a
            // zero timeout.
            return openOnce(std::min({m_busyTimeouts.statement, kOpenAttemptWait, left}));
        } catch (const DatabaseError& error) {
            // An error other than busy ends the open at once; a busy one does so after the
            // deadline.
            if (!isBusy(error) || deadline.hasExpired())
                throw;
            if (!std::exchange(waitLogged, true)) {
                AppLogger::warning(
                    QStringLiteral("The database %1 is busy; waiting up to %2 s for it")
                        .arg(m_filePath)
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(m_busyTimeouts.open).count()),
                    QStringLiteral("brixo.db"));
                if (m_onBusyWait)
                    m_onBusyWait();
            }
            // The pause is cut to the time left: with 30 ms remaining it sleeps 30, not 50, and
            // then tries a last time.
            std::this_thread::sleep_for(
                std::min(kBusyRetryPause, std::chrono::milliseconds(deadline.remainingTime())));
        }
    }
}

std::unique_ptr<Connection> DatabaseWorker::openOnce(std::chrono::milliseconds busyTimeout) {
    if (!QDir().mkpath(m_directoryPath))
        throw DatabaseError(SQLITE_CANTOPEN,
                            QStringLiteral("Cannot create the folder %1").arg(m_directoryPath));
    std::unique_ptr<Connection> connection = Connection::open(m_filePath, m_checkBeforeWrites, busyTimeout);
    // Runs under the short timeout too, so a busy file met here also leads to a retry. The
    // exception destroys this connection, and the next attempt starts with a new one.
    if (m_onOpen)
        m_onOpen(*connection);
    // From here on, requests get the full statement timeout instead of the shortened one used for
    // opening.
    if (busyTimeout != m_busyTimeouts.statement)
        connection->setBusyTimeout(m_busyTimeouts.statement);
    return connection;
}

// The runner queries now and returns a call that delivers the result, while tablesReadBy() records
// the tables read and texts made. If the query throws, the entry keeps its previous tables and
// texts, so a later change to those tables runs it again.
void DatabaseWorker::runWatch(WatchEntry& entry, FirstResultWait* wait) {
    try {
        std::function<void()> delivery;
        std::vector<QString> texts;
        texts.reserve(entry.lastTexts.size());
        QSet<QString> tables =
            m_connection->tablesReadBy([&] { delivery = entry.runner(*m_connection); }, &texts);
        entry.state->deliver(std::move(delivery), wait);
        entry.tables = std::move(tables);
        // Shifts the texts by one result: with A in earlierTexts, B in lastTexts and new texts C,
        // the entry ends with B and C, and A moves to the displaced list.
        m_displacedTexts.push_back(
            std::exchange(entry.earlierTexts, std::exchange(entry.lastTexts, std::move(texts))));
    } catch (...) {
        reportWatchError(*entry.state, entry.onError, std::current_exception());
    }
}

void DatabaseWorker::dropStoppedWatches() {
    // This runs on each pass of the idle spin, so a plain load comes before the costlier exchange.
    // The flag is cleared before the scan: a stop raised during it is picked up by the next call.
    if (!m_watchStopped->load(std::memory_order_relaxed) ||
        !m_watchStopped->exchange(false, std::memory_order_acq_rel))
        return;
    std::erase_if(m_watches, [](const std::shared_ptr<WatchEntry>& entry) { return !entry->state->active; });
}

void DatabaseWorker::rerunWatches() {
    if (m_changedTables.isEmpty())
        return;
    // Taken out before the watches run, so changes committed meanwhile gather in a fresh set.
    const QSet<QString> changed = std::exchange(m_changedTables, {});
    dropStoppedWatches();
    // Copied: a watch query that starts another watch must not invalidate this loop.
    const std::vector<std::shared_ptr<WatchEntry>> watches = m_watches;
    for (const std::shared_ptr<WatchEntry>& entry : watches) {
        // One rerun covers all the shared tables: changes to two tables that a watch reads run it
        // once.
        if (entry->tables.intersects(changed))
            runWatch(*entry);
    }
}

} // namespace brixo::detail
