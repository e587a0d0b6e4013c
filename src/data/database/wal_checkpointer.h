#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brixo::detail {

// Copies the write-ahead log back into the file on a thread and a connection of its own. SQLite's own
// checkpoint runs inside the commit that finds the log past its limit, so a cashier's commit would wait
// while it copies and syncs a thousand pages, and after a long read (a snapshot) that held the log, every
// page written meanwhile. This one never blocks a writer or a reader: it copies what no open read still
// needs, and the writer starts the log over once all of it is copied.
class WalCheckpointer {
public:
    // The pages the log may hold before a checkpoint starts, as SQLite's automatic one.
    static constexpr int pageLimit = 1000;

    explicit WalCheckpointer(QString filePath);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // From the writer after each commit: the pages the log now holds. Past the limit a checkpoint starts,
    // unless one is under way.
    void committed(int logPages);
    // Finishes the checkpoint under way and closes its connection; later commits start none.
    void stop();

private:
    void run();

    const QString m_filePath;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_requested = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace brixo::detail
