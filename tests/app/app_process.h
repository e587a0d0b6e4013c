#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace brixo::test {

// The user_version of the SQLite file, -1 when it is missing or unreadable.
[[nodiscard]] int userVersion(const QString& path);
bool runScript(const QString& path, const char* script);
// Polls without an event loop.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000);

// The application on the offscreen platform, with its data under a folder of the test and the variables
// given added to the environment; started through the launcher's program and arguments, when given, with the
// application's path last.
class AppProcess {
public:
    explicit AppProcess(const QString& dataHome, const QProcessEnvironment& extra = {},
                        const QStringList& launcher = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Without an event loop the process is only looked at in the waits; a zero wait notices an exit.
    [[nodiscard]] bool running();
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    // Everything written so far.
    [[nodiscard]] QString output();
    [[nodiscard]] bool started() { return m_process.waitForStarted(10000); }
    [[nodiscard]] bool finished(int milliseconds) { return m_process.waitForFinished(milliseconds); }
    void kill();

private:
    QProcess m_process;
    QString m_output;
};

[[nodiscard]] QString dataFolder(const QTemporaryDir& dataHome);
[[nodiscard]] QString databaseFile(const QTemporaryDir& dataHome);

} // namespace brixo::test
