/*
 * Carries requests from callers to the worker thread that owns the connection, and builds the
 * watches that run there. Jobs and watch entries are handed over to the worker by move, while
 * reads run on a thread pool of their own. Closing waits for that pool to empty before it stops
 * the worker.
 */
#include "data/database/database.h"

#include "data/database/database_error.h"
#include "data/database/database_worker.h"

#include <QDir>
#include <QtConcurrent>
#include <sqlite3.h>
#include <stdexcept>

namespace brixo {

// The members initialise in declaration order, so m_filePath has read directoryPath before the
// worker's arguments move it away.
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
    return QtConcurrent::run(&m_readers, std::move(job));
}

void Database::retryOpen() {
    m_worker->retryOpen();
}

void Database::post(std::unique_ptr<detail::DatabaseJob> job) {
    m_worker->post(std::move(job));
}

// On the worker, runSync would block the very thread that has to run its job and never return, so
// it throws instead.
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
    // A strong pointer captured here would by itself keep the state alive for as long as this
    // connection exists, so only a weak one is held.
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
