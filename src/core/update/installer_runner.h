#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace brixo {

// Runs a downloaded installer and waits for it to end.
class InstallerRunner {
public:
    // The exit code reported for an installer that crashed.
    static constexpr int crashed = -1;

    virtual ~InstallerRunner() = default;
    // The exit code, or `crashed`. Fails with std::runtime_error when the file can't be started.
    [[nodiscard]] virtual QCoro::Task<int> run(QString program, QStringList arguments) = 0;
};

// Runs the file as a process of its own, first giving it its owner's execute permission (a download is
// written without it).
class ProcessInstallerRunner : public InstallerRunner {
public:
    [[nodiscard]] QCoro::Task<int> run(QString program, QStringList arguments) override;
};

} // namespace brixo
