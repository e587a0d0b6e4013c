#pragma once

#include "data/database/database.h"

#include <QCoroTask>
#include <future>

namespace brixo::test {

// Holds the database worker until let go, or until the test ends: the requests made meanwhile wait.
class WorkerHold {
public:
    explicit WorkerHold(Database& database)
        : m_job(database.run([released = m_release.get_future().share()](Connection&) { released.wait(); })) {
    }
    ~WorkerHold() { letGo(); }
    WorkerHold(const WorkerHold&) = delete;
    WorkerHold& operator=(const WorkerHold&) = delete;
    void letGo() {
        if (!m_held)
            return;
        m_held = false;
        m_release.set_value();
        QCoro::waitFor(std::move(m_job));
    }

private:
    std::promise<void> m_release;
    QCoro::Task<> m_job;
    bool m_held = true;
};

} // namespace brixo::test
