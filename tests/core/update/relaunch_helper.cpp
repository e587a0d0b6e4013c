#include "core/services/task_spawner.h"
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTimer>

// Stands for the application in the relaunch test. It holds the data folder's lock as the application does;
// with "--relaunch" it relaunches through the service, letting the lock go first. Started without arguments,
// as the relaunch starts it, it records what it found in "second.txt" and ends.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QDir folder(qEnvironmentVariable("BRIXO_RELAUNCH_FOLDER"));
    QLockFile lock(folder.filePath(QStringLiteral("brixo.lock")));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(0);
    if (application.arguments().size() == 1) {
        QFile record(folder.filePath(QStringLiteral("second.txt")));
        if (record.open(QIODevice::WriteOnly))
            record.write(locked ? "no arguments, lock taken" : "no arguments, lock held");
        return locked ? 0 : 2;
    }
    if (!locked)
        return 2;
    brixo::ProcessInstallerRunner installer;
    brixo::ProcessAppRelauncher relauncher([&lock] { lock.unlock(); });
    brixo::UpdateService service(brixo::UpdateConfig{}, folder.path(), installer, relauncher);
    QTimer::singleShot(0, &application, [&service] { brixo::spawn(service.relaunchApp()); });
    return QCoreApplication::exec();
}
