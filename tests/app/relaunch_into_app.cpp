#include "app/instance_lock.h"
#include "core/services/task_spawner.h"
#include "core/update/app_relauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

// Stands for a running application that an update restarts: it holds the data folder's lock as the
// application's main does, then relaunches the application (BRIXO_EXECUTABLE) on that folder through the
// relauncher, letting the lock go first. Ends with the relauncher's code; 2 when the folder was held.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brixo"));
    QCoreApplication::setOrganizationName(QStringLiteral("brixo"));
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    brixo::InstanceLock lock(dataFolder);
    if (lock.acquire() != brixo::InstanceLock::Outcome::Locked)
        return 2;
    brixo::ProcessAppRelauncher relauncher([&lock] { lock.unlock(); });
    QTimer::singleShot(0, &application, [&relauncher] {
        brixo::spawn(relauncher.relaunch(qEnvironmentVariable("BRIXO_EXECUTABLE")));
    });
    return QCoreApplication::exec();
}
