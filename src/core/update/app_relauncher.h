#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace brixo {

// Replaces the running application by a new instance of the given executable.
class AppRelauncher {
public:
    virtual ~AppRelauncher() = default;
    // Ends the application once the new instance runs; fails with std::runtime_error when it can't start.
    [[nodiscard]] virtual QCoro::Task<> relaunch(QString executable) = 0;
};

// Starts the executable detached and without arguments, waits a moment and quits the event loop with code 0.
// First it lets go of the instance (`releaseInstance`: the database and the data folder's lock), which the
// new instance would otherwise find held and exit.
class ProcessAppRelauncher : public AppRelauncher {
public:
    explicit ProcessAppRelauncher(std::function<void()> releaseInstance = {});

    void setReleaseInstance(std::function<void()> releaseInstance) {
        m_releaseInstance = std::move(releaseInstance);
    }
    [[nodiscard]] QCoro::Task<> relaunch(QString executable) override;

private:
    std::function<void()> m_releaseInstance;
};

} // namespace brixo
