/*
 * Two flags gate a one-time run of stored callbacks, and a remembered window visibility turns raw
 * change signals into returns from hidden or minimised. A return leads to resumed(), which looks
 * at the sync link and the update separately, so either, both or neither may be restarted.
 * Callbacks have to be registered before the second flag is set.
 */
#include "app/app_lifecycle.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/sync_mode_notifier.h"

namespace brixo {

AppLifecycle::AppLifecycle(SyncModeNotifier& mode, SyncClientControl& client, UpdateResume& update,
                           QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_client(client)
    , m_update(update) {}

// A callback added after the run has begun is stored but never called, because m_started blocks a
// second run.
void AppLifecycle::addFirstFrameStart(std::function<void()> start) {
    m_firstFrameStarts.push_back(std::move(start));
}

void AppLifecycle::firstFrameShown() {
    m_frameShown = true;
    runFirstFrameStarts();
}

void AppLifecycle::databaseReady() {
    m_databaseReady = true;
    runFirstFrameStarts();
}

void AppLifecycle::runFirstFrameStarts() {
    // The two reports may come in either order: the first one stops here, the second passes, and
    // repeats stop at m_started.
    if (m_started || !m_frameShown || !m_databaseReady)
        return;
    m_started = true;
    for (const auto& start : m_firstFrameStarts) {
        spawn([&start]() -> QCoro::Task<> {
            start();
            co_return;
        });
    }
}

void AppLifecycle::watchWindow(QWindow& window) {
    // Taking the present value first lets the first change be compared with the window's real
    // state.
    m_visibility = window.visibility();
    connect(&window, &QWindow::visibilityChanged, this, &AppLifecycle::windowVisibilityChanged);
}

void AppLifecycle::windowVisibilityChanged(QWindow::Visibility visibility) {
    const auto away = [](QWindow::Visibility v) { return v == QWindow::Hidden || v == QWindow::Minimized; };
    const QWindow::Visibility previous = std::exchange(m_visibility, visibility);
    // Minimized to Windowed counts as a return; Hidden to Minimized and Maximized to Windowed do
    // not.
    if (away(previous) && !away(visibility)) {
        AppLogger::debug(QStringLiteral("App resumed"));
        resumed();
    }
}

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        AppLogger::debug(QStringLiteral("App paused, ensuring keep-alive service"));
}

void AppLifecycle::resumed() {
    if (m_mode.mode() == SyncOperationMode::client && m_client.state() != SyncClientState::connected) {
        AppLogger::debug(QStringLiteral("App resumed but not connected (state: %1), forcing reconnect")
                             .arg(syncClientStateName(m_client.state())));
        m_client.forceReconnect();
    }
    const QString status = m_update.statusName();
    if (status == u"downloading" || status == u"error") {
        AppLogger::debug(
            QStringLiteral("App resumed with update in progress (status: %1), resuming update process")
                .arg(status));
        m_update.resumeAfterBackground();
    }
}

} // namespace brixo
