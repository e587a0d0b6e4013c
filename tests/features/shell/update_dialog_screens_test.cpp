/*
 * Draws the update dialog in each status listed in its table, in both themes, and checks its
 * texts, progress bar and QML warnings. The statuses are not faked: a local server hands out a
 * manifest and an installer, and a real notifier checks, downloads and installs until it stands
 * where the case wants it. The dialog is then opened on that notifier and a screenshot taken.
 * Everything runs on the event loop, so each step is a wait with a time limit, and the notifier
 * must outlive the windows that show it.
 */
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_notifier.h"
#include "core/update/update_service.h"
#include "local_http_server.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using Response = LocalHttpServer::Response;

// Subscribes to nothing, so the network state of the test machine cannot influence the notifier.
class StillConnectivity : public ConnectivityMonitor {
public:
    void subscribe() override {}
    void unsubscribe() override {}
};

class RefusingRelauncher : public AppRelauncher {
public:
    QCoro::Task<> relaunch(QString) override {
        throw std::runtime_error("no se pudo iniciar");
        // Not reached, but it makes the function a coroutine: the exception is then kept in the
        // task and comes out where the task is awaited, not at the call.
        co_return;
    }
};

// A real notifier over a service of the local server, running version 1.4.2, brought to one status.
class StagedUpdates {
public:
    StagedUpdates() {
        // The update log's warnings are no QML warnings.
        AppLogger::setSink([](const LogRecord&) {});
        // Must be set before the first check, because the 1.5.0 on offer counts as an update only
        // against an older running version.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        // Off by default here so that a check stops at available; reach() turns it on for the
        // statuses that lie beyond a download.
        m_notifier.setAutoUpdateEnabled(false);
    }
    ~StagedUpdates() {
        // The cancelled download needs a turn of the event loop to unwind while the members it
        // uses still exist. The sink is replaced last, so that what the cancel logs is still
        // swallowed.
        m_notifier.cancelDownload();
        QTest::qWait(20);
        AppLogger::setSink({});
    }

    UpdateNotifier& notifier() { return m_notifier; }

    // The manifest of 1.5.0 with Spanish and English notes; the installer's answer ends as given.
    void offer(const QByteArray& installer, qint64 bytesSent = -1) {
        Response body;
        body.body = installer;
        body.bodyBytesSent = bytesSent;
        // A negative count sends the whole body and ends the answer. A count from 0 up sends that
        // many bytes and then holds the connection open, which freezes the download at that point.
        body.end = bytesSent < 0 ? Response::End::Complete : Response::End::Hold;
        m_server.serve(QStringLiteral("/installer.exe"), body);
        Response manifest;
        // The raw strings keep the backslash and n as a JSON escape, so the parsed notes have two
        // lines. The hash is taken over the whole installer, even when only part of it will be
        // sent.
        manifest.body =
            QStringLiteral(R"({"latestVersion":"1.5.0","releaseNotes":{"es":"Tickets más rápidos.\n)"
                           R"(Corrección del cierre de turno.","en":"Faster tickets.\nShift closing fix."},)"
                           R"("downloadUrls":{"windows":"%1"},"sha256":{"windows":"%2"}})")
                .arg(m_server.url(QStringLiteral("/installer.exe")).toString(),
                     QString::fromLatin1(
                         QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()))
                .toUtf8();
        m_server.serve(QStringLiteral("/version.json"), manifest);
    }

    // Returns false when a wait runs out. The notifier is driven forward from where it stands, so
    // use a fresh object for each status, and call halfway() first if the download is to stop in
    // the middle.
    bool reach(UpdateStatus status) {
        // A script that runs for one second: long enough to be seen as installing, then exit code
        // 0 leads to installed.
        const QByteArray installer = "#!/bin/sh\nsleep 1\nexit 0\n";
        switch (status) {
        case UpdateStatus::available:
            offer(installer);
            return waitForCheck();
        case UpdateStatus::downloading:
            // Half of 400,000 bytes gives a progress of exactly 0.5, which the wait below asks
            // for. With 0 bytes the download has started but has no progress to show.
            offer(QByteArray(400'000, 'x'), m_half ? 200'000 : 0);
            m_notifier.setAutoUpdateEnabled(true);
            spawn(m_notifier.checkForUpdates());
            return QTest::qWaitFor(
                [&] {
                    return m_notifier.status() == status && m_notifier.progress() >= (m_half ? 0.5 : 0.0);
                },
                5000);
        case UpdateStatus::ready:
            offer(installer);
            m_notifier.setAutoUpdateEnabled(true);
            return waitForCheck();
        case UpdateStatus::installing:
        case UpdateStatus::installed:
            // Both statuses start from a verified download, so this first goes the whole way to
            // ready and then starts the installer.
            if (!reach(UpdateStatus::ready))
                return false;
            spawn(m_notifier.installUpdate());
            return QTest::qWaitFor([&] { return m_notifier.status() == status; }, 5000);
        default:
            // Without a manifest the check fails, which is how the error status is produced.
            m_server.serve(QStringLiteral("/version.json"), Response{.status = 404});
            return waitForCheck();
        }
    }
    // The next download stops halfway.
    void halfway() { m_half = true; }

private:
    bool waitForCheck() {
        spawn(m_notifier.checkForUpdates());
        // Waits until the check comes to rest, in whatever status that is. Downloading counts as
        // still under way, so with automatic updates on the wait goes on through the download.
        return QTest::qWaitFor(
            [&] {
                return m_notifier.status() != UpdateStatus::checking &&
                       m_notifier.status() != UpdateStatus::idle &&
                       m_notifier.status() != UpdateStatus::downloading;
            },
            5000);
    }

    // The order matters: the service is built from the directory, the server's address, the runner
    // and the relauncher, and the notifier from the service and the connectivity. Destruction runs
    // the other way, so the notifier goes before what it was given.
    QTemporaryDir m_dir;
    LocalHttpServer m_server;
    ProcessInstallerRunner m_runner;
    RefusingRelauncher m_relauncher;
    UpdateService m_service{UpdateConfig{m_server.url(QStringLiteral("/version.json"))},
                            m_dir.filePath(QStringLiteral("updates")), m_runner, m_relauncher};
    StillConnectivity m_connectivity;
    UpdateNotifier m_notifier{
        m_service, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, m_connectivity};
    bool m_half = false;
};

std::unique_ptr<QQuickWindow> showDialog(test::ScreenHarness& harness, UpdateNotifier& notifier,
                                         const char* mode, int width) {
    // The theme is set before open(), so the dialog is drawn in the requested mode from the start.
    const QByteArray body = QByteArray("UpdateAvailableDialog { objectName: \"dialogUnderTest\"\n"
                                       "updates: updatesSource\n"
                                       "Component.onCompleted: { BrixoTheme.mode = \"") +
                            mode + "\"; open() } }";
    return harness.show("import Brixo.Shell\nimport Brixo.Theme", body,
                        {{QStringLiteral("updatesSource"), QVariant::fromValue<QObject*>(&notifier)}},
                        {width, 720});
}

struct DialogCase {
    const char* name;
    UpdateStatus status;
    bool halfway;
    QStringList texts;
};

TEST(UpdateDialogScreensTest, EachStatusShowsItsContentAndButtons) {
    // Set before the table is built, because the expected texts are copied out of the current
    // language there.
    setCurrentLanguage(AppLanguage::es);
    const AppLocalizations& t = currentL10n();
    const DialogCase cases[] = {
        {"available",
         UpdateStatus::available,
         false,
         {t.sNovedadesDeEstaVersion(),
          QStringLiteral("Tickets más rápidos.\nCorrección del cierre de turno."), t.commonLater(),
          t.commonDownloadNow()}},
        {"downloading_0",
         UpdateStatus::downloading,
         false,
         {QStringLiteral("Descargando..."), t.commonMinimize(), t.commonCancel()}},
        {"downloading_50", UpdateStatus::downloading, true, {QStringLiteral("Descargando... 50%")}},
        {"ready",
         UpdateStatus::ready,
         false,
         {t.sDescargaCompletadaYVerificadaPulsaInstalarParaAplicar(), t.commonLater(), t.commonInstall()}},
        {"installing", UpdateStatus::installing, false, {t.sInstalandoActualizacion()}},
        {"installed",
         UpdateStatus::installed,
         false,
         {t.sActualizacionInstaladaCorrectamenteReiniciaLaAppParaAplicar(), t.commonRestartNow()}},
        {"error",
         UpdateStatus::error,
         false,
         {t.updateErrorTitle(), t.sNoSePudoVerificarActualizaciones(), t.commonRetry(), t.commonClose()}},
    };
    test::ScreenHarness harness;
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server, service and notifier for each case, so no download or status carries over.
        StagedUpdates updates;
        if (c.halfway)
            updates.halfway();
        ASSERT_TRUE(updates.reach(c.status)) << "status " << int(updates.notifier().status());
        for (const char* mode : {"light", "dark"}) {
            for (const int width : {400, 900, 1280}) {
                // The narrow and wide windows are drawn just for the half-finished download. That
                // makes 9 windows for each theme, 7 at width 900 and 2 more, and 18 screenshots in
                // all.
                if (width != 900 && (c.status != UpdateStatus::downloading || !c.halfway))
                    continue;
                auto window = showDialog(harness, updates.notifier(), mode, width);
                ASSERT_TRUE(window);
                // Finding the title shows that the dialog is up; the other texts are looked up
                // once, without waiting.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return test::ScreenHarness::findText(window->contentItem(), t.updateAvailableTitle());
                    }, test::loadedWaitMs));
                const QStringList shown = test::ScreenHarness::texts(window->contentItem());
                for (const QString& text : c.texts)
                    EXPECT_TRUE(test::ScreenHarness::findText(window->contentItem(), text))
                        << text.toStdString() << " in " << shown.join(" | ").toStdString();
                if (c.status == UpdateStatus::downloading) {
                    QQuickItem* bar = test::ScreenHarness::findNamed(window->contentItem(),
                                                                     QStringLiteral("updateDialogProgress"));
                    ASSERT_TRUE(bar);
                    // With no bytes received there is no percentage, so the bar runs without a
                    // position; at half it has one.
                    EXPECT_EQ(bar->property("indeterminate").toBool(), !c.halfway);
                }
                EXPECT_TRUE(test::ScreenHarness::screenshot(
                    *window, QStringLiteral("update_dialog_%1_%2_%3").arg(c.name, mode).arg(width)));
            }
        }
        // Lets the one-second installer finish before the notifier and its runner are destroyed;
        // the destructor cancels a download but does not wait for an installer.
        if (c.status == UpdateStatus::installing) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return updates.notifier().status() != c.status; }, test::loadedWaitMs));
        }
    }
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
