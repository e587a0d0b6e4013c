#include "app/app_lifecycle.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

// Reports whatever status a test assigns and only counts the resumes, so a test can compare the
// count before and after a step without any update running.
class FakeUpdates : public UpdateResume {
public:
    [[nodiscard]] QString statusName() const override { return status; }
    void resumeAfterBackground() override { ++resumes; }

    QString status = QStringLiteral("idle");
    int resumes = 0;
};

class AppLifecycleTest : public ::testing::Test {
protected:
    // These three come before the lifecycle, which is built from them: members are initialised in
    // the order of declaration and destroyed in reverse, so the lifecycle is gone before what it
    // refers to.
    SyncModeNotifier mode;
    MemorySyncClient client;
    FakeUpdates updates;
    AppLifecycle lifecycle{mode, client, updates};
};

TEST_F(AppLifecycleTest, FirstFrameStartsRunOnceInOrderAfterFrameAndDatabase) {
    for (const bool frameFirst : {true, false}) {
        SCOPED_TRACE(frameFirst ? "frame first" : "database first");
        // A new object for each order of events, because the starts run once per object and a
        // second round on the same one would find them spent.
        AppLifecycle app(mode, client, updates);
        QStringList started;
        app.addFirstFrameStart([&] { started.append("updates"); });
        // Sits between two good starts on purpose. If its exception left the call that runs the
        // starts, "watcher" would be missing from the list.
        app.addFirstFrameStart([] { throw std::runtime_error("generator failed"); });
        app.addFirstFrameStart([&] { started.append("watcher"); });

        if (frameFirst)
            app.firstFrameShown();
        else
            app.databaseReady();
        EXPECT_TRUE(started.isEmpty()) << "both the frame and the database are needed";
        if (frameFirst)
            app.databaseReady();
        else
            app.firstFrameShown();
        EXPECT_EQ(started, (QStringList{"updates", "watcher"})) << "a failing start stops none after it";

        // Both events come a second time; if they ran the starts again, the list would hold four
        // entries.
        app.firstFrameShown();
        app.databaseReady();
        EXPECT_EQ(started.size(), 2) << "once per run";
    }
}

TEST_F(AppLifecycleTest, ResumeReconnectsAClientAndResumesAnUpdate) {
    // The last two columns are increases caused by one minimise and restore, not totals, since the
    // rows share the client and the update fake.
    const struct {
        const char* name;
        SyncOperationMode mode;
        SyncClientState client;
        const char* update;
        int reconnects;
        int updateResumes;
    } cases[] = {
        {"local", SyncOperationMode::local, SyncClientState::disconnected, "idle", 0, 0},
        {"server", SyncOperationMode::server, SyncClientState::error, "idle", 0, 0},
        {"client connected", SyncOperationMode::client, SyncClientState::connected, "idle", 0, 0},
        {"client disconnected", SyncOperationMode::client, SyncClientState::disconnected, "idle", 1, 0},
        {"client reconnecting", SyncOperationMode::client, SyncClientState::reconnecting, "idle", 1, 0},
        {"client in error", SyncOperationMode::client, SyncClientState::error, "idle", 1, 0},
        {"downloading", SyncOperationMode::local, SyncClientState::disconnected, "downloading", 0, 1},
        {"update error", SyncOperationMode::local, SyncClientState::disconnected, "error", 0, 1},
        {"update ready", SyncOperationMode::local, SyncClientState::disconnected, "ready", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.mode) {
        case SyncOperationMode::local:
            mode.setLocalMode();
            break;
        case SyncOperationMode::server:
            mode.setServerMode();
            break;
        case SyncOperationMode::client:
            mode.setClientMode();
            break;
        }
        client.setState(c.client, c.mode == SyncOperationMode::client);
        updates.status = QString::fromLatin1(c.update);
        const int reconnectsBefore = client.reconnectCount();
        const int resumesBefore = updates.resumes;

        // A resume takes both calls: out of sight, then visible again. In the row "client in
        // error" the pair adds one reconnect and no update resume; in "downloading" it is the
        // other way round.
        lifecycle.windowVisibilityChanged(QWindow::Minimized);
        lifecycle.windowVisibilityChanged(QWindow::Windowed);
        EXPECT_EQ(client.reconnectCount() - reconnectsBefore, c.reconnects);
        EXPECT_EQ(updates.resumes - resumesBefore, c.updateResumes);
    }
}

// Windows need a GUI application, which the other cases do without.
void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "app_lifecycle_test";
    static char* argv[] = {name, nullptr};
    // A static under an if is built only when control gets there, so an application that already
    // exists in this process is used as it is.
    if (!QCoreApplication::instance())
        static QGuiApplication application(argc, argv);
}

// A real window during a download: coming back from hidden or minimised resumes, a focus change does not.
TEST_F(AppLifecycleTest, OnlyAWindowComingBackIsAResume) {
    // The focus rows go to the lifecycle directly and leave the window alone, so nothing about its
    // visibility changes and the expected count is 0.
    const struct {
        const char* name;
        std::function<void(QWindow&)> away;
        std::function<void(QWindow&)> back;
        int resumes;
    } cases[] = {
        {"hidden then shown", [](QWindow& w) { w.hide(); }, [](QWindow& w) { w.show(); }, 1},
        {"minimised then restored", [](QWindow& w) { w.showMinimized(); }, [](QWindow& w) { w.showNormal(); },
         1},
        {"minimised then maximised", [](QWindow& w) { w.showMinimized(); },
         [](QWindow& w) { w.showMaximized(); }, 1},
        {"focus lost then regained",
         [this](QWindow&) { lifecycle.applicationStateChanged(Qt::ApplicationInactive); },
         [this](QWindow&) { lifecycle.applicationStateChanged(Qt::ApplicationActive); }, 0},
        {"hidden twice", [](QWindow& w) { w.hide(); }, [](QWindow& w) { w.hide(); }, 0},
    };
    ensureGuiApplication();
    updates.status = QStringLiteral("downloading");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own window, shown before it is watched and before the count is taken,
        // so this first showing can't pass for a return.
        QWindow window;
        window.show();
        lifecycle.watchWindow(window);
        const int before = updates.resumes;
        c.away(window);
        c.back(window);
        EXPECT_EQ(updates.resumes - before, c.resumes) << "visibility now " << window.visibility();
    }
}

} // namespace
} // namespace brixo
