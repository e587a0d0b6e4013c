#pragma once

#include "data/database/busy_timeouts.h"
#include "data/database/connection.h"
#include "data/database/database_job.h"
#include "data/database/first_result_wait.h"
#include "data/database/watch_state.h"

#include <QSet>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace brixo::detail {

// A watch as the worker keeps it: how to run it and which tables its last run read.
struct WatchEntry {
    std::shared_ptr<WatchState> state;
    std::function<std::function<void()>(Connection&)> runner;
    std::function<void(std::exception_ptr)> onError;
    QSet<QString> tables;
    // The texts of the last two results it delivered, each held once more here. The receiver lets go of a
    // result when the next one replaces it; the last reference, this one, then goes on the worker, whose
    // heap the texts came from, at the run after that (a free from another thread costs far more there).
    std::vector<QString> lastTexts;
    std::vector<QString> earlierTexts;
};

// The thread that owns the connection. Requests wait in a queue and run one at a time; after each request
// the watches that read a table it committed changes to run again.
class DatabaseWorker : public QThread {
public:
    // onBusyWait runs on the worker when an open first finds the file held by another process.
    DatabaseWorker(QString directoryPath, QString filePath, std::function<void(Connection&)> onOpen,
                   std::function<void(Connection&)> checkBeforeWrites, BusyTimeouts busyTimeouts,
                   std::function<void()> onBusyWait);
    ~DatabaseWorker() override;

    // Fails the job at once when the worker is stopping.
    void post(std::unique_ptr<DatabaseJob> job);
    // Runs the watch for the first time on the worker, then keeps it; told to `wait` once the first result
    // is posted (wait may be null).
    void addWatch(std::shared_ptr<WatchEntry> entry, std::shared_ptr<FirstResultWait> wait);
    // Lets the queued requests finish, then ends the thread and closes the file.
    void stop();
    // After an open that gave up on a busy file, the next request tries to open it again.
    void retryOpen() { m_retryOpen.store(true, std::memory_order_release); }
    // What a watch's state raises when it stops.
    [[nodiscard]] std::shared_ptr<std::atomic<bool>> stopNotice() const { return m_watchStopped; }

protected:
    void run() override;

private:
    class WatchStartJob;

    std::unique_ptr<DatabaseJob> nextJob();
    // Throws a DatabaseOpenError, logged once.
    Connection* openConnection();
    [[nodiscard]] std::unique_ptr<Connection> openWaitingWhileBusy();
    [[nodiscard]] std::unique_ptr<Connection> openOnce(std::chrono::milliseconds busyTimeout);
    // A first run hands its result to the thread waiting for it, if it still waits.
    void runWatch(WatchEntry& entry, FirstResultWait* wait = nullptr);
    void dropStoppedWatches();
    void rerunWatches();

    const QString m_directoryPath;
    const QString m_filePath;
    const std::function<void(Connection&)> m_onOpen;
    const std::function<void(Connection&)> m_checkBeforeWrites;
    const BusyTimeouts m_busyTimeouts;
    const std::function<void()> m_onBusyWait;
    std::atomic<bool> m_retryOpen{false};

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<std::unique_ptr<DatabaseJob>> m_queue;
    bool m_stopping = false;
    std::atomic<int> m_pending{0}; // the queue's length, readable without the lock
    const std::shared_ptr<std::atomic<bool>> m_watchStopped = std::make_shared<std::atomic<bool>>(false);

    // Touched on the worker thread only.
    std::unique_ptr<Connection> m_connection;
    std::vector<std::shared_ptr<WatchEntry>> m_watches;
    QSet<QString> m_changedTables;
    // Texts the watches' new results displaced, let go of once the request that ran them has answered.
    std::vector<std::vector<QString>> m_displacedTexts;
    // The open that waited for a busy file as long as allowed: the requests after it fail at once with it
    // rather than each waiting as long again.
    std::exception_ptr m_busyFailure;
};

} // namespace brixo::detail
