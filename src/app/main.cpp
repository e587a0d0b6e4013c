#include "app/app_scope.h"
#include "app/error_handlers.h"
#include "app/instance_lock.h"
#include "app/startup_preload.h"
#include "app/window_engine.h"
#include "app/window_placement.h"
#include "core/components/memory_images.h"
#include "core/components/password_accessible.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>

Q_IMPORT_QML_PLUGIN(Brixo_AppPlugin)

namespace {

using brixo::AppLogger;

// The first frame of the window starts the services that wait for it, once; its return from hidden or
// minimised resumes them. The log says how long the start took, from the top of main.
void onFirstFrame(QQuickWindow& window, brixo::AppScope& scope, const QElapsedTimer& sinceStart) {
    scope.lifecycle().watchWindow(window);
    // The render thread swaps frames: a connection cut in the call came after a second frame was already
    // queued. A single-shot connection is cut as the first frame emits.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &scope,
        [&scope, &sinceStart] {
            AppLogger::info(
                QStringLiteral("First frame shown %1 ms after the start").arg(sinceStart.elapsed()));
            scope.firstFrameShown();
        },
        static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Local dates are converted for every row read: the time zone is read once.
    brixo::readLocalTimeZoneOnce();
    brixo::keepFreedHeapForReuse();
    brixo::installMessageHandler();
    brixo::BrixoApplication app(argc, argv);
    const std::jthread systemLists = brixo::preloadSystemLists();
    QGuiApplication::setApplicationName(QStringLiteral("brixo"));
    QGuiApplication::setOrganizationName(QStringLiteral("brixo"));
    // The running version, as the build's package information gives it; the drawer's version line reads it.
    QGuiApplication::setApplicationVersion(QStringLiteral(BRIXO_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    brixo::installPasswordAccessibility();

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    brixo::InstanceLock instanceLock(dataFolder);
    switch (instanceLock.acquire()) {
    case brixo::InstanceLock::Outcome::Locked:
        break;
    case brixo::InstanceLock::Outcome::HeldByAnother:
        AppLogger::error(brixo::currentL10n().appAlreadyRunning(QDir::toNativeSeparators(dataFolder)));
        brixo::showAlreadyRunning(QDir(dataFolder).filePath(QLatin1String(brixo::AppDatabase::fileName)));
        return 2;
    case brixo::InstanceLock::Outcome::Unlockable:
        // The folder can't be written: the database open reports that, with its cause.
        AppLogger::warning(QStringLiteral("No lock file in %1").arg(dataFolder));
        break;
    }

    // A test or a trial run keeps the server's announcement and the discovery on this machine.
    if (qEnvironmentVariableIsSet("BRIXO_DISCOVERY_LOOPBACK"))
        brixo::setDiscoveryNetwork(brixo::loopbackDiscoveryNetwork());
    brixo::AppScope scope(dataFolder);
    scope.setInstanceLockRelease([&instanceLock] { instanceLock.unlock(); });
    // The settings are read while the window's QML loads: queued after the window, their result often came
    // after its first frame, which then showed an empty window and the page only a frame later.
    scope.start();
    brixo::WindowEngine engine;
    brixo::MemoryImages::install(engine);
    // The icon font is opened while the QML loader compiles the window.
    QQuickWindow* window =
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brixo/App/qml/Main.qml")), brixo::openIconFont);
    if (!window)
        return 1;
    brixo::placeOnItsScreen(*window);
    onFirstFrame(*window, scope, sinceStart);
    return QGuiApplication::exec();
}
