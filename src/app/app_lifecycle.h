#pragma once

#include "core/session/update_status.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace brixo {

class SyncClientControl;
class SyncModeNotifier;

// The application's lifecycle: the services started once after the first frame, and what happens when the
// window comes back (active after inactive or hidden) or goes away.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    AppLifecycle(SyncModeNotifier& mode, SyncClientControl& client, UpdateResume& update,
                 QObject* parent = nullptr);

    // Started in order, none awaited, once the first frame is shown and the database is open.
    void addFirstFrameStart(std::function<void()> start);
    void firstFrameShown();
    void databaseReady();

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
    Qt::ApplicationState m_state = Qt::ApplicationActive;
};

} // namespace brixo
