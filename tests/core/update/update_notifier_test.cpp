/*
 * Takes an update notifier through whole rounds, from manifest request, download and digest check
 * to install and relaunch, against a local HTTP server and a settings table. A test sets the
 * server's answers, starts a round by a call, a connectivity signal or the timers, then compares
 * status, error text, log lines and the number of manifest requests. Notifier and server live for
 * a whole test, so rounds in a loop build on each other and counts are compared with earlier ones.
 * Awaiting a call covers that call; work begun by timers or signals needs a timed run of the event
 * loop.
 */
#include "core/services/task_spawner.h"
#include "core/update/update_notifier.h"
#include "data/daos/dao_test_database.h"
#include "signal_waits.h"
#include "update_service_fixture.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QTest>

namespace brixo {
namespace {

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;

// Emits nothing by itself, so a connectivity change reaches the notifier only when a test emits
// the signal.
class FakeConnectivity : public ConnectivityMonitor {
public:
    void subscribe() override { subscribed = true; }
    void unsubscribe() override { subscribed = false; }
    bool subscribed = false;
};

// A service whose relaunch can't start, so that no test starts a second copy of itself.
class RefusingRelauncher : public AppRelauncher {
public:
    QCoro::Task<> relaunch(QString) override {
        throw std::runtime_error("no se pudo iniciar");
        // Never reached, but it makes this function a coroutine: the exception is kept in the task
        // and comes out where the caller awaits it, not at the call.
        co_return;
    }
};

// Waits inside a running event loop, so timers and network replies go on meanwhile; a blocking
// sleep would hold them up.
void runFor(std::chrono::milliseconds duration) {
    QCoro::waitFor(QCoro::sleepFor(duration));
}

// The running version is 1.4.2; the server offers a manifest and an installer (a script that ends with 0),
// and the notifier reads "autoUpdateEnabled" from a real settings table.
class UpdateNotifierTest : public UpdateServiceTest {
protected:
    UpdateNotifierTest() {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        // Starts from the durations the base constructor has just set; a fresh TimerDurations
        // would lose its 10 s answer limits.
        TimerDurations durations = timerDurations();
        durations.updateFirstCheck = 50ms;
        setTimerDurations(durations);
        m_server.serve(QStringLiteral("/installer.exe"), answer(200, m_installer));
        offer(QStringLiteral("1.5.0"));
    }

    static QString sha256Of(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    // A null digest means the right one, computed from m_installer; other strings go into the
    // manifest as they are. Only the manifest is served here, not the installer.
    void offer(const QString& version, const QString& sha256 = {}, bool mandatory = false) {
        const QString digest = sha256.isNull() ? sha256Of(m_installer) : sha256;
        // The four-argument arg() fills the placeholders in one pass, so a percent sign inside the
        // URL can't be taken for another placeholder.
        m_server.serve(
            QStringLiteral("/version.json"),
            answer(200, QStringLiteral(R"({"latestVersion":"%1","downloadUrls":{"windows":"%2"},)"
                                       R"("sha256":{"windows":"%3"},"mandatory":%4})")
                            .arg(version, m_server.url(QStringLiteral("/installer.exe")).toString(), digest,
                                 mandatory ? QStringLiteral("true") : QStringLiteral("false"))
                            .toUtf8()));
    }

    void storeAutoUpdate(const QString& value) {
        m_database.execute(
            QStringLiteral(
                "INSERT OR REPLACE INTO app_settings (key, value) VALUES ('autoUpdateEnabled', ?)"),
            {value});
    }

    [[nodiscard]] int manifestRequests() const {
        return int(m_server.requests().count(QStringLiteral("/version.json")));
    }

    test::DaoTestDatabase m_database;
    QByteArray m_installer = "#!/bin/sh\nexit 0\n";
    FakeConnectivity m_connectivity;
    RefusingRelauncher m_refusingRelauncher;
    // Shares configuration, folder and runner with m_service, so installerPath() and
    // downloadFolderEntries() hold for it too.
    UpdateService m_notifierService{m_service.config(), m_downloadFolder, m_runner, m_refusingRelauncher};
    // Declared last, so it is destroyed before the service, database and connectivity it is built
    // on.
    UpdateNotifier m_notifier{m_notifierService,
                              [this]() -> QCoro::Task<std::optional<QString>> {
                                  co_return co_await m_database.app().database().run([this](Connection& c) {
                                      return m_database.app().appSettingsDao().get(
                                          c, QStringLiteral("autoUpdateEnabled"));
                                  });
                              },
                              m_connectivity};
};

TEST_F(UpdateNotifierTest, StoredSettingTurnsAutomaticUpdatesOffOnlyWhenExactlyFalse) {
    // The null string means no stored row and has to come first, as a row once stored stays for
    // the later rounds.
    for (const QString& stored :
         {QString(), QStringLiteral("False"), QStringLiteral("0"), QStringLiteral("false")}) {
        if (!stored.isNull())
            storeAutoUpdate(stored);
        const int before = manifestRequests();
        await(m_notifier.start());
        // Twice the 50 ms of the first check, so a request that is due has gone out by then.
        runFor(100ms);
        const bool on = stored != QStringLiteral("false");
        EXPECT_EQ(m_notifier.autoUpdateEnabled(), on) << stored.toStdString();
        EXPECT_EQ(m_connectivity.subscribed, on) << stored.toStdString();
        EXPECT_EQ(manifestRequests() > before, on) << stored.toStdString();
        // Switches off what this round started, so the next round's result comes from its own
        // start().
        m_notifier.setAutoUpdateEnabled(false);
    }
}

TEST_F(UpdateNotifierTest, NewerVersionIsDownloadedAndVerifiedWithAutomaticUpdatesOn) {
    std::vector<UpdateStatus> statuses;
    QObject::connect(&m_notifier, &UpdateStatusSource::statusChanged,
                     [&] { statuses.push_back(m_notifier.status()); });

    // One call goes all the way to the verified file, because automatic updates are on here
    // without being set.
    await(m_notifier.checkForUpdates());

    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(statuses, (std::vector{UpdateStatus::checking, UpdateStatus::available,
                                     UpdateStatus::downloading, UpdateStatus::ready}));
    EXPECT_EQ(m_notifier.state().progress, 1.0);
    EXPECT_EQ(m_notifier.state().downloadedPath, installerPath());
    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("Actualización disponible: 1.5.0 (actual: 1.4.2)")));
    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("Installer verificado y listo: ") + installerPath()));

    await(m_notifier.installUpdate());
    EXPECT_EQ(m_notifier.status(), UpdateStatus::installed);
    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("Actualización instalada, pendiente de reinicio")));

    // The relauncher's exception ends in the notifier as status and text; if it reached await(),
    // it would be recorded as a test failure.
    await(m_notifier.relaunch());
    EXPECT_EQ(m_notifier.status(), UpdateStatus::error);
    EXPECT_EQ(m_notifier.errorText(), QStringLiteral("Error reiniciando la app: no se pudo iniciar"));
}

// One notifier goes through all rows, so each check after the first starts from the status the row
// before left, errors included.
TEST_F(UpdateNotifierTest, ChecksEndInTheirStatus) {
    const QString notJson = QStringLiteral("not json");
    struct Row {
        const char* name;
        std::function<void()> serve;
        bool autoUpdate;
        UpdateStatus status;
        QString error;
    };
    // The two checksum rows fail differently: "00ff" is too short for a SHA-256 digest, while the
    // other is a well-formed digest of the installer plus one newline. Both have to end in the
    // same error.
    const std::vector<Row> rows{
        {"newerWithoutAutomaticUpdates",
         [&] { offer(QStringLiteral("1.5.0")); },
         false,
         UpdateStatus::available,
         {}},
        {"sameVersion", [&] { offer(QStringLiteral("1.4.2")); }, true, UpdateStatus::upToDate, {}},
        {"noManifest", [&] { m_server.serve(QStringLiteral("/version.json"), answer(404, "no")); }, true,
         UpdateStatus::error, QStringLiteral("No se pudo verificar actualizaciones")},
        {"notJson", [&] { m_server.serve(QStringLiteral("/version.json"), answer(200, notJson.toUtf8())); },
         true, UpdateStatus::error, QStringLiteral("Manifest JSON no es un objeto válido")},
        {"wrongChecksum", [&] { offer(QStringLiteral("1.5.0"), QStringLiteral("00ff")); }, true,
         UpdateStatus::error, QStringLiteral("La verificación de integridad falló (SHA-256 no coincide)")},
        {"checksumOfOtherBytes", [&] { offer(QStringLiteral("1.5.0"), sha256Of(m_installer + '\n')); }, true,
         UpdateStatus::error, QStringLiteral("La verificación de integridad falló (SHA-256 no coincide)")},
        {"installerMissing",
         [&] {
             offer(QStringLiteral("1.5.0"));
             // Has to stay in the last row: offer() doesn't serve the installer again, so it would
             // still be missing for a row after this one.
             m_server.serve(QStringLiteral("/installer.exe"), answer(404, "no"));
         },
         true, UpdateStatus::error, QStringLiteral("HTTP 404 al descargar el installer")},
    };
    for (const Row& row : rows) {
        row.serve();
        m_notifier.setAutoUpdateEnabled(row.autoUpdate);

        await(m_notifier.checkForUpdates());

        EXPECT_EQ(m_notifier.status(), row.status) << row.name;
        EXPECT_EQ(m_notifier.errorText(), row.error) << row.name;
        // A failed integrity check keeps the manifest, as the rows without an error do. A row such
        // as notJson gets none from its own check, so nothing is asserted there.
        if (row.status != UpdateStatus::error || row.error.startsWith(QStringLiteral("La verificación"))) {
            EXPECT_TRUE(m_notifier.state().manifest.has_value()) << row.name;
        }
        // Holds for different reasons: the rows before wrongChecksum don't get as far as a
        // download, a file with the wrong digest is removed again, and a 404 leaves none.
        EXPECT_TRUE(downloadFolderEntries().isEmpty()) << row.name;
    }
    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("App actualizada: 1.4.2")));
    EXPECT_TRUE(loggedStartingWith(LogLevel::Warning, QStringLiteral("Error verificando actualizaciones: ")));
    EXPECT_TRUE(logged(LogLevel::Error, QStringLiteral("SHA-256 no coincide: esperado=%1 actual=%2")
                                            .arg(sha256Of(m_installer + '\n'), sha256Of(m_installer))));
}

// The late "Descarga cancelada" of a cancelled download changes nothing: the status stays idle.
TEST_F(UpdateNotifierTest, CancelledDownloadStaysIdle) {
    // Of 400,000 bytes only 100,000 are sent and the connection is held, so progress stops near
    // 0.25 and the download can't finish by itself.
    Response held = answer(200, QByteArray(400'000, 'x'));
    held.bodyBytesSent = 100'000;
    held.end = Response::End::Hold;
    m_server.serve(QStringLiteral("/installer.exe"), held);
    bool cancelled = false;
    QObject::connect(&m_notifier, &UpdateNotifier::stateChanged, [&] {
        // Progress above 0 shows that body bytes have arrived. The flag is set before the call, so
        // a stateChanged emitted while cancelling doesn't cancel again.
        if (!cancelled && m_notifier.state().progress > 0.0) {
            cancelled = true;
            m_notifier.cancelDownload();
        }
    });

    await(m_notifier.checkForUpdates());
    runFor(50ms);

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(m_notifier.status(), UpdateStatus::idle);
    EXPECT_EQ(m_notifier.state().progress, 0.0);
    EXPECT_TRUE(downloadFolderEntries().isEmpty());
}

TEST_F(UpdateNotifierTest, DismissKeepsAMandatoryUpdate) {
    // Without automatic updates the check stops at available, the status in which the dismissal is
    // tried.
    m_notifier.setAutoUpdateEnabled(false);
    // The mandatory round goes first: it has to leave dialogShown() false, so that the optional
    // round can show the change to true.
    for (const bool mandatory : {true, false}) {
        offer(QStringLiteral("1.5.0"), {}, mandatory);
        await(m_notifier.checkForUpdates());

        m_notifier.dismiss();

        EXPECT_EQ(m_notifier.status(), mandatory ? UpdateStatus::available : UpdateStatus::idle);
        EXPECT_EQ(m_notifier.dialogShown(), !mandatory);
        EXPECT_TRUE(m_notifier.state().manifest.has_value());
    }
}

TEST_F(UpdateNotifierTest, PeriodicTickChecksOnlyWhenIdleOrUpToDate) {
    m_notifier.setAutoUpdateEnabled(true);
    await(m_notifier.checkForUpdates());
    ASSERT_EQ(m_notifier.status(), UpdateStatus::ready);
    const int afterReady = manifestRequests();
    // At least one tick has to fit into this wait, otherwise the unchanged count would prove
    // nothing.
    runFor(500ms);
    EXPECT_EQ(manifestRequests(), afterReady);

    offer(QStringLiteral("1.4.2"));
    // An explicit check runs from ready too, where ticks are ignored.
    await(m_notifier.checkForUpdates());
    ASSERT_EQ(m_notifier.status(), UpdateStatus::upToDate);
    const int afterUpToDate = manifestRequests();
    runFor(500ms);
    EXPECT_GT(manifestRequests(), afterUpToDate);

    m_notifier.setAutoUpdateEnabled(false);
    EXPECT_FALSE(m_connectivity.subscribed);
    runFor(100ms); // a check the last tick started
    const int afterOff = manifestRequests();
    runFor(500ms);
    EXPECT_EQ(manifestRequests(), afterOff);
}

TEST_F(UpdateNotifierTest, UsableConnectionChecksOnlyWhenIdle) {
    m_notifier.setAutoUpdateEnabled(true);
    ASSERT_TRUE(m_connectivity.subscribed);
    const int before = manifestRequests();
    emit m_connectivity.connectivityChanged({ConnectivityMonitor::Kind::other});
    // Kept short, since a periodic tick could request the manifest as well and blur the count.
    runFor(50ms);
    EXPECT_EQ(manifestRequests(), before);

    emit m_connectivity.connectivityChanged({ConnectivityMonitor::Kind::wifi});
    // Leaves time for the whole round, because the ethernet step needs the status ready to show
    // that it is ignored.
    runFor(300ms);
    EXPECT_EQ(manifestRequests(), before + 1);
    ASSERT_EQ(m_notifier.status(), UpdateStatus::ready);

    emit m_connectivity.connectivityChanged({ConnectivityMonitor::Kind::ethernet});
    runFor(50ms);
    EXPECT_EQ(manifestRequests(), before + 1);
}

TEST_F(UpdateNotifierTest, ResumeRetriesAfterAnError) {
    m_server.serve(QStringLiteral("/version.json"), answer(404, "no"));
    await(m_notifier.checkForUpdates());
    ASSERT_EQ(m_notifier.status(), UpdateStatus::error);
    offer(QStringLiteral("1.4.2"));

    await(m_notifier.resume());

    EXPECT_TRUE(
        logged(LogLevel::Info, QStringLiteral("Resuming after background: previous error, retrying")));
    EXPECT_EQ(m_notifier.status(), UpdateStatus::upToDate);
    await(m_notifier.resume());
    EXPECT_EQ(m_notifier.status(), UpdateStatus::upToDate);
}

// Coming back to a download: a check asked meanwhile does nothing; the resume cancels the download, whose
// late failure lands nowhere, and checks again.
TEST_F(UpdateNotifierTest, ResumeDuringADownloadCancelsItAndChecksAgain) {
    Response held = answer(200, QByteArray(400'000, 'x'));
    held.bodyBytesSent = 100'000;
    held.end = Response::End::Hold;
    m_server.serve(QStringLiteral("/installer.exe"), held);
    std::vector<UpdateStatus> statuses;
    QObject::connect(&m_notifier, &UpdateStatusSource::statusChanged,
                     [&] { statuses.push_back(m_notifier.status()); });
    // Spawned, not awaited: the held download keeps this check from ending, and the test has to go
    // on beside it.
    spawn(m_notifier.checkForUpdates());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_notifier.state().progress > 0.0; }, test::loadedWaitMs));
    const int requests = manifestRequests();

    await(m_notifier.checkForUpdates());
    EXPECT_EQ(manifestRequests(), requests);
    EXPECT_EQ(m_notifier.status(), UpdateStatus::downloading);

    // Offers the version already running, so the new check ends at upToDate and doesn't begin
    // another held download.
    offer(QStringLiteral("1.4.2"));
    statuses.clear();
    await(m_notifier.resume());
    runFor(50ms);

    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("Resuming after background: download was in "
                                                      "progress, cancelling stale download")));
    // The idle comes from the cancelled download; an error in this list would mean that its late
    // failure had been taken in.
    EXPECT_EQ(statuses, (std::vector{UpdateStatus::idle, UpdateStatus::checking, UpdateStatus::upToDate}));
    EXPECT_EQ(manifestRequests(), requests + 1);
    EXPECT_TRUE(downloadFolderEntries().isEmpty());
}

TEST_F(UpdateNotifierTest, InstallNeedsTheDownloadedFile) {
    int changes = 0;
    QObject::connect(&m_notifier, &UpdateNotifier::stateChanged, [&] { ++changes; });
    await(m_notifier.installUpdate());
    EXPECT_EQ(changes, 0) << "nothing downloaded, nothing to install";

    await(m_notifier.checkForUpdates());
    ASSERT_EQ(m_notifier.status(), UpdateStatus::ready);
    // The state still names the downloaded path after this, so the install has to look for the
    // file itself.
    ASSERT_TRUE(QFile::remove(installerPath()));

    await(m_notifier.installUpdate());

    EXPECT_EQ(m_notifier.status(), UpdateStatus::error);
    EXPECT_EQ(m_notifier.errorText(), QStringLiteral("Installer no encontrado: ") + installerPath());
}

} // namespace
} // namespace brixo
