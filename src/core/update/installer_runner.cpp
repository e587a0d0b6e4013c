/*
 * Runs an installer to its end without blocking the event loop, and turns a crash into a fixed
 * code.
 */
#include "core/update/installer_runner.h"

#include <QCoroProcess>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace brixo {

QCoro::Task<int> ProcessInstallerRunner::run(QString program, QStringList arguments) {
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QProcess process;
    // An installer's output is not read here: it goes where the application's own output goes.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // An installer that asks a question reads end of input instead of waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!co_await qCoro(process).start(program, arguments, QIODevice::ReadOnly,
                                       std::chrono::milliseconds{-1}))
        throw std::runtime_error(process.errorString().toStdString());
    co_await qCoro(process).waitForFinished(std::chrono::milliseconds{-1});
    // After a crash exitCode() means nothing, so the exit status is tested first.
    co_return process.exitStatus() == QProcess::CrashExit ? crashed : process.exitCode();
}

} // namespace brixo
