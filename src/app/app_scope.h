#pragma once

#include "app/app_lifecycle.h"
#include "core/notifications/notification_center.h"
#include "core/router/app_router.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/database/watch_handle.h"
#include "features/shell/connection_gate.h"
#include "features/shell/root_view_model.h"
#include "features/shell/sub_navigation_state.h"
#include "features/shell/support_links.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

class DatabaseOpenError;

// The composition root: it owns the database and every long-lived service and hands them to QML as the
// singleton App. Until later work provides them, the sign-in state, the working turn and sync are the
// in-memory stand-ins.
class AppScope : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString openErrorMessage READ openErrorMessage NOTIFY phaseChanged)
    Q_PROPERTY(QString openErrorFile READ openErrorFile NOTIFY phaseChanged)
    Q_PROPERTY(brixo::Router* router READ router CONSTANT)
    Q_PROPERTY(brixo::RootViewModel* rootView READ rootView CONSTANT)
    Q_PROPERTY(brixo::NotificationCenter* notifications READ notifications CONSTANT)
    Q_PROPERTY(brixo::SubNavigationState* subNavigation READ subNavigation CONSTANT)
    Q_PROPERTY(brixo::ConnectionGate* connectionGate READ connectionGate CONSTANT)
    Q_PROPERTY(brixo::SupportLinks* supportLinks READ supportLinks CONSTANT)
    Q_PROPERTY(brixo::SyncModeNotifier* syncMode READ syncMode CONSTANT)

public:
    enum Phase { Starting, Running, OpenFailed };
    Q_ENUM(Phase)

    explicit AppScope(const QString& dataFolder, QObject* parent = nullptr);
    ~AppScope() override;

    [[nodiscard]] static AppScope* instance();
    [[nodiscard]] static AppScope* create(QQmlEngine*, QJSEngine*);

    // Opens the database by reading the appearance settings; then either the start-up flow or, when the
    // open failed, the failure page, after which nothing touches the file again.
    void start();
    void firstFrameShown() { m_lifecycle.firstFrameShown(); }

    [[nodiscard]] int phase() const { return m_phase; }
    [[nodiscard]] QString openErrorMessage() const { return m_openErrorMessage; }
    [[nodiscard]] QString openErrorFile() const { return m_openErrorFile; }
    [[nodiscard]] AppDatabase& database() { return m_database; }
    [[nodiscard]] AppLifecycle& lifecycle() { return m_lifecycle; }
    [[nodiscard]] Router* router() { return &m_appRouter.router(); }
    [[nodiscard]] RootViewModel* rootView() { return &m_rootView; }
    [[nodiscard]] NotificationCenter* notifications() { return &m_notifications; }
    [[nodiscard]] SubNavigationState* subNavigation() { return &m_subNavigation; }
    [[nodiscard]] ConnectionGate* connectionGate() { return &m_connectionGate; }
    [[nodiscard]] SupportLinks* supportLinks() { return &m_supportLinks; }
    [[nodiscard]] SyncModeNotifier* syncMode() { return &m_mode; }
    [[nodiscard]] MemoryAuthSession& auth() { return m_auth; }

signals:
    void phaseChanged();

private:
    class IdleUpdates : public UpdateResume {
    public:
        [[nodiscard]] QString statusName() const override { return QStringLiteral("idle"); }
        void resumeAfterBackground() override {}
    };

    QCoro::Task<> open();
    void showOpenFailure(const DatabaseOpenError& error);

    AppDatabase m_database;
    SyncModeNotifier m_mode;
    MemorySyncSettings m_syncSettings;
    MemoryAuthSession m_auth;
    MemoryWorkingTurnSource m_turns;
    MemoryUsersDirectory m_users;
    MemorySyncServer m_server;
    MemorySyncClient m_client;
    IdleUpdates m_updates;
    NotificationCenter m_notifications;
    AppRouter m_appRouter;
    RootViewModel m_rootView;
    SubNavigationState m_subNavigation;
    ConnectionGate m_connectionGate;
    DesktopUrlLauncher m_launcher;
    SupportLinks m_supportLinks;
    AppLifecycle m_lifecycle;
    WatchHandle m_appearanceWatch;
    int m_phase = Starting;
    QString m_openErrorMessage;
    QString m_openErrorFile;
};

} // namespace brixo
