#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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
class WalCheckpointer {
public:
    // The pages the log may hold before a checkpoint starts, as SQLite's automatic one.
    static constexpr int pageLimit = 1000;

    explicit WalCheckpointer(QString filePath);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // The most pages the writer copies itself.
    static constexpr int writerPageLimit = pageLimit / 4;

    // From the writer after each commit: the pages the log now holds. Past the limit a checkpoint starts,
    // unless one is under way.
    void committed(int logPages);
    // From the writer, idle: after a copy that left a few pages of the log behind, copies them.
    void finishCopy(Connection& writer);
    // Finishes the checkpoint under way and closes its connection; later commits start none.
    void stop();

private:
    void run();

    const QString m_filePath;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_requested = false;
    bool m_stopping = false;
    // The pages the last copy left the log with in the file; -1 once the writer has looked.
    std::atomic<int> m_copied{-1};
    int m_logPages = 0; // the writer's thread only
    std::thread m_thread;
};

} // namespace brixo::detail
