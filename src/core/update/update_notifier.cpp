/*
 * Takes an update from the check to the installed release in coroutines that report through one
 * m_state. Checks come from start, the periodic timer, a connectivity change, a request or a
 * resume. A check fetches the manifest and, when the version is newer and automatic updates are
 * on, continues with the download, which ends in ready or error. Installing needs the path the
 * download left in the state, and relaunching is a separate step. Downloads are numbered in
 * m_download, so an old one that ends late can tell that it no longer counts.
 */
#include "core/update/update_notifier.h"

#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/precise_sleep.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "core/update/progress_throttle.h"
#include "core/update/update_errors.h"
#include "core/update/update_service.h"

#include <QFile>

namespace brixo {

namespace {

const QString tag = QLatin1String(UpdateService::logTag);

// An empty list, or one holding nothing but the kind other, gives false.
bool usable(const QList<ConnectivityMonitor::Kind>& kinds) {
    return std::any_of(kinds.begin(), kinds.end(), [](ConnectivityMonitor::Kind kind) {
        return kind != ConnectivityMonitor::Kind::other;
    });
}

QString failureText(const std::exception_ptr& failure) {
    // An exception_ptr shows its type only when rethrown, so the order of the catch clauses does
    // the sorting.
    try {
        std::rethrow_exception(failure);
    } catch (const UpdateError& error) {
        return error.message();
    } catch (...) {
        return errorText(failure);
    }
}

// An expected failure's own message; any other's text after the operation's prefix.
template <typename Expected>
QString userMessage(const std::exception_ptr& failure, const QString& otherPrefix) {
    // In a download, for example, an UpdateDownloadException shows just its message, while an
    // UpdateStateError for a missing address shows the prefix and then its message.
    try {
        std::rethrow_exception(failure);
    } catch (const Expected& error) {
        return error.message();
    } catch (...) {
        return otherPrefix + failureText(failure);
    }
}

} // namespace

UpdateNotifier::UpdateNotifier(UpdateService& service, SettingReader readAutoUpdateSetting,
                               ConnectivityMonitor& connectivity, QObject* parent)
    : UpdateStatusSource(parent)
    , m_service(service)
    , m_readAutoUpdateSetting(std::move(readAutoUpdateSetting))
    , m_connectivity(connectivity) {
    // A tick in another status is dropped, so a timed check can't replace an update that is on
    // offer, being installed or ready.
    connect(&m_periodic, &QTimer::timeout, this, [this] {
        if (m_state.status == UpdateStatus::idle || m_state.status == UpdateStatus::upToDate)
            spawn(checkForUpdates());
    });
}

UpdateNotifier::~UpdateNotifier() {
    stopWatchers();
}

QCoro::Task<> UpdateNotifier::start() {
    // The notifier may be destroyed while this coroutine is suspended. The weak pointer lives in
    // the coroutine's own frame, so it can be tested after a wait, before a member is touched.
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<QString> stored;
    try {
        stored = co_await m_readAutoUpdateSetting();
    } catch (...) {
        AppLogger::warning(QStringLiteral("Error leyendo autoUpdateEnabled: ") +
                               brixo::errorText(std::current_exception()),
                           tag);
    }
    if (alive.expired())
        co_return;
    // Only the stored text "false" turns updates off; a missing setting, a failed read or another
    // text leaves them on.
    m_autoUpdate = stored != QStringLiteral("false");
    if (!m_autoUpdate)
        co_return;
    startWatchers();
    // The watchers already run during this delay, so a connectivity change can bring the first
    // check forward.
    co_await sleepPrecisely(timerDurations().updateFirstCheck);
    if (alive.expired())
        co_return;
    co_await checkForUpdates();
}

// Can be called again while running: m_subscribed prevents a second subscription, and the timer
// just starts its interval anew.
void UpdateNotifier::startWatchers() {
    if (!m_subscribed) {
        // A failed subscription leaves m_subscribed false, so a later call tries again, and the
        // periodic check runs without it.
        try {
            m_connectivity.subscribe();
            m_subscribed = true;
            m_connectivityConnection = connect(&m_connectivity, &ConnectivityMonitor::connectivityChanged,
                                               this, [this](const QList<ConnectivityMonitor::Kind>& kinds) {
                                                   if (usable(kinds) && m_state.status == UpdateStatus::idle)
                                                       spawn(checkForUpdates());
                                               });
        } catch (...) {
            AppLogger::warning(QStringLiteral("Error en connectivity watcher: ") +
                                   brixo::errorText(std::current_exception()),
                               tag);
        }
    }
    m_periodic.start(m_service.config().checkInterval);
}

// The flag pairs a subscribe with exactly one unsubscribe, since the destructor and
// setAutoUpdateEnabled may call this when no subscription exists.
void UpdateNotifier::stopWatchers() {
    m_periodic.stop();
    if (m_subscribed) {
        disconnect(m_connectivityConnection);
        m_connectivity.unsubscribe();
        m_subscribed = false;
    }
}

QCoro::Task<> UpdateNotifier::checkForUpdates() {
    if (m_state.status == UpdateStatus::downloading || m_checking)
        co_return;
    // Set before the first wait, so a request that arrives while the manifest is being fetched
    // returns at once.
    m_checking = true;
    m_dialogShown = false;
    change({.status = UpdateStatus::checking});
    // Carries the decision out of the try block, so the download runs after the guard is cleared
    // and outside the catch that reports failed checks.
    bool download = false;
    try {
        const std::optional<UpdateManifest> manifest = co_await m_service.fetchManifest();
        if (!manifest) {
            change(
                {.status = UpdateStatus::error, .error = currentL10n().sNoSePudoVerificarActualizaciones()});
        } else {
            const QString running = m_service.currentVersion();
            if (manifest->isNewerThan(running)) {
                change({.status = UpdateStatus::available, .manifest = manifest, .progress = 0.0});
                AppLogger::info(QStringLiteral("Actualización disponible: %1 (actual: %2)")
                                    .arg(manifest->latestVersion(), running),
                                tag);
                download = m_autoUpdate;
            } else {
                change({.status = UpdateStatus::upToDate, .manifest = manifest});
                AppLogger::info(QStringLiteral("App actualizada: ") + running, tag);
            }
        }
    } catch (...) {
        const QString text = failureText(std::current_exception());
        change({.status = UpdateStatus::error, .error = text});
        AppLogger::warning(QStringLiteral("Error verificando actualizaciones: ") + text, tag);
    }
    // The guard ends with the check itself: during the download its status keeps checks out, and once
    // the download is cancelled a new check must run while the old one still waits for the late failure.
    m_checking = false;
    if (download)
        co_await downloadUpdate();
}

QCoro::Task<> UpdateNotifier::downloadUpdate() {
    if (!m_state.manifest)
        co_return;
    // A copy, because m_state may be replaced while the download is suspended.
    const UpdateManifest manifest = *m_state.manifest;
    // This run's own number. Once m_download differs from it, the run's progress, result and
    // failure are dropped.
    const quint64 download = ++m_download;
    setBannerDismissed(false);
    change({.status = UpdateStatus::downloading, .progress = 0.0});
    // Declared before the task whose callback refers to it, so it is destroyed after that task.
    // Its own callback compares the numbers too, because the throttle's timer can still deliver a
    // held-back fraction after a cancel.
    ProgressThrottle progress(timerDurations().updateProgressFrame, [this, download](double fraction) {
        if (download == m_download)
            change({.progress = fraction});
    });
    try {
        QCoro::Task<DownloadedInstaller> downloading = m_service.downloadInstaller(
            manifest, [&progress](double fraction) { progress.report(fraction); });
        const DownloadedInstaller installer = co_await std::move(downloading);
        if (download != m_download)
            co_return;
        const QString& path = installer.path;
        // The download hashed its bytes as they came: the file is not read again.
        if (m_service.sha256Matches(installer.sha256, manifest.sha256ForCurrentPlatform())) {
            change({.status = UpdateStatus::ready, .progress = 1.0, .downloadedPath = path});
            AppLogger::info(QStringLiteral("Installer verificado y listo: ") + path, tag);
        } else {
            change({.status = UpdateStatus::error,
                    .error = currentL10n().sLaVerificacionDeIntegridadFalloSha256No()});
            QFile::remove(path);
        }
    } catch (...) {
        // A cancelled download's late failure must not overwrite what the cancel (or a new check) set.
        if (download != m_download)
            co_return;
        change({.status = UpdateStatus::error,
                .error = userMessage<UpdateDownloadException>(
                    std::current_exception(), QStringLiteral("Error descargando actualización: "))});
    }
}

QCoro::Task<> UpdateNotifier::installUpdate() {
    if (!m_state.downloadedPath)
        co_return;
    // Path and digest are taken before the wait, during which the state may change. Without a
    // manifest the digest is empty.
    const QString path = *m_state.downloadedPath;
    const QString expected = m_state.manifest ? m_state.manifest->sha256ForCurrentPlatform() : QString();
    change({.status = UpdateStatus::installing});
    try {
        co_await m_service.installUpdate(path, expected);
        change({.status = UpdateStatus::installed});
        AppLogger::info(QStringLiteral("Actualización instalada, pendiente de reinicio"), tag);
    } catch (...) {
        change({.status = UpdateStatus::error,
                .error = userMessage<UpdateLaunchException>(
                    std::current_exception(), QStringLiteral("Error instalando actualización: "))});
    }
}

QCoro::Task<> UpdateNotifier::relaunch() {
    try {
        // Success changes no status here; only a failure is shown.
        co_await m_service.relaunchApp();
    } catch (...) {
        change(
            {.status = UpdateStatus::error,
             .error = QStringLiteral("Error reiniciando la app: ") + failureText(std::current_exception())});
    }
}

void UpdateNotifier::cancelDownload() {
    forgetDownload();
    m_service.cancelDownload();
    setBannerDismissed(false);
    // Idle is set without waiting for the download's coroutine, which may still be suspended and
    // drops its own outcome later.
    change({.status = UpdateStatus::idle, .progress = 0.0});
}

// A mandatory update can't be dismissed: the status and the dialog flag stay as they are. For
// others the flag holds until the next check clears it.
void UpdateNotifier::dismiss() {
    if (m_state.manifest && m_state.manifest->mandatory())
        return;
    m_dialogShown = true;
    change({.status = UpdateStatus::idle});
}

void UpdateNotifier::dismissBanner() {
    setBannerDismissed(true);
}

void UpdateNotifier::markDialogShown() {
    m_dialogShown = true;
}

// Switching off stops the watchers but not a download under way. A requested check still works and
// then ends at available without downloading. The choice is not stored here.
void UpdateNotifier::setAutoUpdateEnabled(bool on) {
    m_autoUpdate = on;
    if (on)
        startWatchers();
    else
        stopWatchers();
}

void UpdateNotifier::resumeAfterBackground() {
    spawn(resume());
}

// Acts only on an interrupted download or an earlier error; in another status the state is left
// alone.
QCoro::Task<> UpdateNotifier::resume() {
    if (m_state.status == UpdateStatus::downloading) {
        AppLogger::info(
            QStringLiteral("Resuming after background: download was in progress, cancelling stale download"),
            tag);
        forgetDownload();
        m_service.cancelDownload();
        // The status has to leave downloading before the check, because checkForUpdates returns at
        // once in that status.
        change({.status = UpdateStatus::idle, .progress = 0.0});
        co_await checkForUpdates();
    } else if (m_state.status == UpdateStatus::error) {
        AppLogger::info(QStringLiteral("Resuming after background: previous error, retrying"), tag);
        change({.status = UpdateStatus::idle});
        co_await checkForUpdates();
    }
}

// Signals go out after the state is replaced, so their receivers read the new one. A progress step
// leaves the status as it was and therefore doesn't emit statusChanged.
void UpdateNotifier::change(UpdateStateChange change) {
    const UpdateStatus previous = m_state.status;
    m_state = m_state.copyWith(std::move(change));
    emit stateChanged();
    emit detailsChanged();
    if (m_state.status != previous)
        emit statusChanged();
}

QString UpdateNotifier::latestVersion() const {
    return m_state.manifest ? m_state.manifest->latestVersion() : QString();
}

void UpdateNotifier::requestCheck() {
    spawn(checkForUpdates());
}

void UpdateNotifier::requestInstall() {
    spawn(installUpdate());
}

// Signals only a real change, so the resets at a download's start and at a cancel are silent when
// the banner was not dismissed.
void UpdateNotifier::setBannerDismissed(bool dismissed) {
    if (m_bannerDismissed == dismissed)
        return;
    m_bannerDismissed = dismissed;
    emit bannerDismissedChanged();
}

} // namespace brixo
