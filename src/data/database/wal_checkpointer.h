#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace brixo {
class Connection;
}

namespace brixo::detail {

// Copies the write-ahead log back into the file on a thread and a connection of its own. SQLite's own
// checkpoint runs inside the commit that finds the log past its limit, so a cashier's commit would wait
// while it copies and syncs a thousand pages, and after a long read (a snapshot) that held the log, every
// page written meanwhile. This one never blocks a writer or a reader: it copies what no open read still
// needs. The writer starts the log over only when it finds all of it copied, so the few pages it committed
// while a copy ran are copied by the writer itself, idle between its jobs.
//
// Until this connection is open, and for good once a checkpoint on it fails, the writer's commits copy the
// log themselves as SQLite's automatic checkpoint does: the log never grows without bound.
class WalCheckpointer {
public:
    // The pages the log may hold before a checkpoint starts, as SQLite's automatic one.
    static constexpr int pageLimit = 1000;
    // The most pages the writer copies itself while this checkpointer runs.
    static constexpr int writerPageLimit = pageLimit / 4;

    // Opens the checkpointer's own connection to an existing file; null when it cannot.
    using Opener = std::function<sqlite3*(const QString& filePath)>;
    static sqlite3* openReadWrite(const QString& filePath);

    explicit WalCheckpointer(Opener open = &openReadWrite);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // On the writer's thread, once its connection is open: its commits report the log's length here, and
    // this checkpointer's connection opens beside it.
    void attach(Connection& writer);
    // From the writer, idle: after a copy that left a few pages of the log behind, copies them; after this
    // checkpointer stopped or failed, copies the rest of the log.
    void finishCopy(Connection& writer);
    // Finishes the checkpoint under way and closes the connection; the writer's commits copy the log again.
    // Before the writer's last close, so that its close copies the rest of the log and removes it.
    void stop();
    // Whether the copies run here rather than in the writer's commits.
    [[nodiscard]] bool running() const { return m_running.load(std::memory_order_acquire); }

private:
    static int onLogWritten(void* checkpointer, sqlite3* writer, const char* schema, int logPages);
    void request();
    void run(const QString& filePath);
    // Waits for a request; false when stopping.
    bool nextRequest();

    const Opener m_open;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_requested = false;
    bool m_stopping = false;
    std::atomic<bool> m_running{false};
    // The log's pages the last copy left in the file (0 once this checkpointer ended); -1 once the writer
    // has looked.
    std::atomic<int> m_copied{-1};
    int m_logPages = 0; // the writer's thread only
    std::thread m_thread;
};

} // namespace brixo::detail
