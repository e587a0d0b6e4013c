#include "data/database/database.h"

#include "core/logging/app_logger.h"
#include "data/database/database_error.h"
#include "data/database/database_worker.h"

#include <QDir>
#include <QtConcurrent>
#include <sqlite3.h>
#include <stdexcept>

namespace brixo {

// SQLite copies the write-ahead log back into the file inside the commit that finds it past its limit, and an
// open read keeps every page written after its start in the log: each commit during a read of seconds tried a
// copy that could not pass it, and the first commit after it copied and synced all that was written
// meanwhile while the requests behind it waited. So while a read is open the worker's commits copy nothing,
// and once it has ended a connection of the reader's side copies the log back beside the worker: a passive
// copy takes no lock a commit waits for. Commits are synced as before; only the copy moves.
namespace {

int autoCopyPages(Connection& connection) {
    return int(
        std::get<qint64>(connection.select(QStringLiteral("PRAGMA wal_autocheckpoint")).front().value(0)));
}

// A failure is logged; the worker's own copies take over again whatever happens here.
void copyLogBack(const QString& filePath) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, 5000);
    // A connection finds the log at its first read; a copy before it would find none.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        AppLogger::warning(
            QStringLiteral("Copying the write-ahead log of %1 back after a read failed: %2")
                .arg(filePath, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc))),
            QStringLiteral("brixo.db"));
    sqlite3_close(db);
}

} // namespace

Database::Database(QString directoryPath, QString fileName, OpenHandler onOpen, OpenHandler checkBeforeWrites,
                   BusyTimeouts busyTimeouts, QObject* parent)
    : QObject(parent)
    , m_filePath(QDir(directoryPath).filePath(fileName))
    , m_worker(std::make_unique<detail::DatabaseWorker>(std::move(directoryPath), m_filePath,
                                                        std::move(onOpen), std::move(checkBeforeWrites),
                                                        busyTimeouts, [this] { emit openWaiting(); })) {
    m_worker->start();
}

Database::~Database() {
    close();
}

QString Database::filePath() const {
    return m_filePath;
}

void Database::close() {
    m_readers.waitForDone();
    m_worker->stop();
}

QFuture<void> Database::startRead(std::function<void()> job) {
    return QtConcurrent::run(&m_readers, [this, job = std::move(job)] {
        job();
        // Queued before this job ends, so close() waits for it too.
        m_readers.start([this] { copyLogBackAfterRead(); });
    });
}

void Database::pauseLogCopies(Connection& connection) {
    if (m_readsOpen == 0) {
        m_logCopyPages = autoCopyPages(connection);
        sqlite3_wal_autocheckpoint(connection.handle(), 0);
    }
    ++m_readsOpen;
}

void Database::resumeLogCopies(Connection& connection) {
    if (--m_readsOpen == 0)
        sqlite3_wal_autocheckpoint(connection.handle(), m_logCopyPages);
}

void Database::copyLogBackAfterRead() {
    {
        const std::lock_guard lock(m_logCopy);
        copyLogBack(m_filePath);
    }
    auto resume = [this](Connection& connection) { resumeLogCopies(connection); };
    post(std::make_unique<detail::PromiseJob<void, decltype(resume)>>(resume));
}

void Database::retryOpen() {
    m_worker->retryOpen();
}

void Database::post(std::unique_ptr<detail::DatabaseJob> job) {
    m_worker->post(std::move(job));
}

void Database::checkNotOnWorker() const {
    if (QThread::currentThread() == m_worker.get())
        throw DatabaseError(SQLITE_MISUSE, QStringLiteral("runSync called on the database worker"));
}

WatchHandle Database::addWatch(WatchRunner runner, QObject* receiver, ErrorHandler onError) {
    if (receiver == nullptr)
        throw std::invalid_argument("A watch needs a receiver");
    auto state = std::make_shared<detail::WatchState>();
    state->receiver = receiver;
    state->stopNotice = m_worker->stopNotice();
    state->receiverDestroyed = QObject::connect(receiver, &QObject::destroyed, [weak = std::weak_ptr(state)] {
        if (auto alive = weak.lock())
            alive->stop();
    });
    auto entry = std::make_shared<detail::WatchEntry>();
    entry->state = state;
    entry->runner = std::move(runner);
    entry->onError = std::move(onError);
    // Only a thread's own event loop can wait for its result; a receiver elsewhere is woken as before.
    std::shared_ptr<detail::FirstResultWait> wait;
    if (receiver->thread() == QThread::currentThread())
        wait = detail::FirstResultWait::ofCurrentThread();
    m_worker->addWatch(std::move(entry), std::move(wait));
    return WatchHandle(std::move(state));
}

} // namespace brixo
