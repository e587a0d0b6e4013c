#include "core/update/app_relauncher.h"

#include "core/services/precise_sleep.h"
#include "core/services/timer_durations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace brixo {

ProcessAppRelauncher::ProcessAppRelauncher(std::function<void()> releaseInstance)
    : m_releaseInstance(std::move(releaseInstance)) {}

QCoro::Task<> ProcessAppRelauncher::relaunch(QString executable) {
    // Checked before the instance is let go: past that point this one can't go on working.
    if (!QFileInfo(executable).isExecutable())
        throw std::runtime_error(QStringLiteral("%1 no es ejecutable").arg(executable).toStdString());
    if (m_releaseInstance)
        m_releaseInstance();
    if (!QProcess::startDetached(executable, {}))
        throw std::runtime_error(QStringLiteral("No se pudo iniciar %1").arg(executable).toStdString());
    co_await sleepPrecisely(timerDurations().relaunchWait);
    QCoreApplication::exit(0);
}

} // namespace brixo
