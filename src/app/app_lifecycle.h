#pragma once

#include "core/session/update_status.h"

#include <QObject>
#include <QString>
#include <QWindow>
#include <functional>
#include <vector>

namespace brixo {

class SyncClientControl;
class SyncModeNotifier;

// The application's lifecycle: the services started once after the first frame, and what happens when the
// window comes back (shown again after it was hidden or minimised) or goes away. Focus changes are no
// return: on X11 every window switch would count, and a download would be cancelled at each one.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    AppLifecycle(SyncModeNotifier& mode, SyncClientControl& client, UpdateResume& update,
                 QObject* parent = nullptr);

    // Started in order, none awaited, once the first frame is shown and the database is open.
    void addFirstFrameStart(std::function<void()> start);
    void firstFrameShown();
    void databaseReady();

    // Follows the window's visibility from now on.
    void watchWindow(QWindow& window);
    void windowVisibilityChanged(QWindow::Visibility visibility);
    void applicationStateChanged(Qt::ApplicationState state);
    void resumed();

private:
    void runFirstFrameStarts();

    SyncModeNotifier& m_mode;
    SyncClientControl& m_client;
    UpdateResume& m_update;
    std::vector<std::function<void()>> m_firstFrameStarts;
    bool m_frameShown = false;
    bool m_databaseReady = false;
    bool m_started = false;
    // A window starts out shown: its first showing is no return.
    QWindow::Visibility m_visibility = QWindow::Windowed;
};

} // namespace brixo
