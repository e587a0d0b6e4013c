/*
 * Tests the sync mode screen by pressing its buttons and reading its rows while a sync server runs
 * in the same process. The fixture joins a database, a settings store and the server, and test
 * clients connect over loopback as devices. Data goes from the server, the settings and the
 * database file into the view's model and on to the named rows that the tests read. Most changes
 * arrive through the event loop, so they are awaited and not read at once. Language, version,
 * timer durations and theme are process-wide, which is why the fixture sets or restores them.
 */
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "core/services/app_build.h"
#include "core/services/timer_durations.h"
#include "core/session/sync_settings_notifier.h"
#include "core/theme/brixo_theme.h"
#include "features/sync_mode/sync_status_format.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/server/sync_server.h"
#include "network/server/sync_server_fixture.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_SyncModePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo::test {
namespace {

quint16 unusedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe closes when the function returns, which
    // frees the port for the server. Knowing the number beforehand lets a test occupy it first or
    // compare it with the shown one.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

SyncServerOptions loopbackOn(quint16 port) {
    SyncServerOptions options;
    options.port = port;
    // Bound to loopback, so that other machines cannot reach the test server.
    options.address = QHostAddress::LocalHost;
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    network.listenPort = network.peerPort = 45471;
    options.network = network;
    return options;
}

// Asks the running server for its name over HTTP, as another device would. An empty result stands
// for a timeout, a body that is not a JSON object, or a missing name.
QString statusName(quint16 port) {
    QNetworkAccessManager http;
    QNetworkReply* reply =
        http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/status").arg(port))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return {};
    // With exceptions turned off, a malformed body gives a discarded value, which is_object then
    // rejects.
    const Json status = Json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return status.is_object() ? QString::fromStdString(status.value("name", "")) : QString();
}

// The status screen over a real sync server on 127.0.0.1 and a real data file, in English.
class SyncModeScreenTest : public testing::Test {
protected:
    SyncModeScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        // Version and build number are joined on the screen, here as 1.4.0+27.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
        setAppBuildNumber(QStringLiteral("27"));
        TimerDurations durations;
        // An hour between pings keeps them out of the tests, so no latency is measured and no
        // device is dropped for silence unless a test sets a shorter interval.
        durations.syncServerPing = std::chrono::hours(1);
        setTimerDurations(durations);
        QCoro::waitFor(m_settings.setLocalServerName(QStringLiteral("Caja")));
        // The file is made at the first request.
        m_db.addProduct("p1", 1);
    }
    ~SyncModeScreenTest() override {
        // Clients go first, then the server stops, and the short wait lets events still queued be
        // handled while the members exist.
        m_clients.clear();
        QCoro::waitFor(m_server.stop());
        QTest::qWait(20);
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        // The durations outlive the fixture, so the defaults are put back for the tests that
        // follow.
        setTimerDurations({});
    }

    // Must be called before named, row, shown or press, which search below m_view. The window owns
    // that item, so the pointer is good only as long as the returned window lives.
    std::unique_ptr<QQuickWindow> show(int width) {
        auto window =
            harness.show("import Brixo.SyncMode",
                         "SnackbarHost { id: bars; z: 1 }\n"
                         "SyncModeView { objectName: 'view'; anchors.fill: parent; syncServer: testServer; "
                         "settings: testSettings; snackbars: bars; databaseFile: testFile }",
                         {{"testServer", QVariant::fromValue(&m_server)},
                          {"testFile", m_db.app().filePath()},
                          {"testSettings", QVariant::fromValue(static_cast<QObject*>(&m_settings))}},
                         {width, 800});
        EXPECT_NE(ScreenHarness::find(*window, QStringLiteral("serverCard")), nullptr);
        m_view = ScreenHarness::findNamed(window->contentItem(), QStringLiteral("view"));
        return window;
    }
    [[nodiscard]] QQuickItem* named(const char* name) const {
        return ScreenHarness::findNamed(m_view, QString::fromLatin1(name));
    }
    [[nodiscard]] QObject* model() const { return m_view->property("model").value<QObject*>(); }
    // An item counts as shown only if its parents are visible too; a missing item counts as
    // hidden.
    [[nodiscard]] bool shown(const char* name) const {
        QQuickItem* item = named(name);
        return item && item->isVisible();
    }
    [[nodiscard]] QString row(const char* name) const {
        QQuickItem* item = named(name);
        QQuickItem* value = item ? ScreenHarness::findNamed(item, QStringLiteral("rowValue")) : nullptr;
        // The marker tells a missing row from one whose value is empty, which a blank server name
        // produces.
        return value ? value->property("text").toString() : QStringLiteral("(none)");
    }
    void press(const char* name) {
        QQuickItem* button = named(name);
        ASSERT_NE(button, nullptr) << name;
        // Raises the signal directly, so the button need not be inside the visible part of the
        // window.
        QMetaObject::invokeMethod(button, "clicked");
    }
    // The dialog hangs in the window's overlay, not under the view.
    [[nodiscard]] static bool dialogShown(QQuickWindow& window) {
        QObject* dialog = window.findChild<QObject*>(QStringLiteral("serverNameDialog"));
        return dialog && dialog->property("visible").toBool();
    }
    // Waits up to five seconds, as messages appear some time after the action that causes them.
    [[nodiscard]] static bool showsText(QQuickWindow& window, const QString& text) {
        return QTest::qWaitFor([&] { return ScreenHarness::findText(window.contentItem(), text) != nullptr; },
                               5000);
    }
    void connectDevices(int count) {
        for (int n = 0; n < count; ++n) {
            // Reads the port from the server, so the server must already be running.
            m_clients.push_back(std::make_unique<TestClient>(quint16(m_server.port())));
            // The server itself is called Caja, so the devices start at Caja 2: three of them are
            // Caja 2 to Caja 4, with the ids device-0 to device-2.
            m_clients.back()->hello(QStringLiteral("Caja %1").arg(n + 2), QStringLiteral("device-%1").arg(n));
        }
    }
    void expectNoWarnings() {
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join(u'\n').toStdString();
    }

    // The order of declaration is an order of construction: the audit service needs the database
    // and the users, the settings need the audit service and the folder, and the server needs the
    // settings and m_port. Destruction runs the other way.
    DaoTestDatabase m_db;
    SignedInUserHolder m_users;
    AuditService m_audit{m_db.app(), m_users};
    QTemporaryDir m_folder;
    SyncSettingsNotifier m_settings{m_audit, m_folder.filePath(QStringLiteral("sync.ini"))};
    quint16 m_port = unusedPort();
    SyncServer m_server{m_db.app(), m_settings, loopbackOn(m_port)};
    std::vector<std::unique_ptr<TestClient>> m_clients;
    ScreenHarness harness;
    QQuickItem* m_view = nullptr;
};

TEST_F(SyncModeScreenTest, StoppedItOffersOnlyTheStartAndSaysTheServerIsNotActive) {
    auto window = show(900);
    EXPECT_EQ(named("statusChip")->property("text").toString(), "Stopped");
    EXPECT_TRUE(shown("startButton"));
    EXPECT_FALSE(shown("restartButton"));
    EXPECT_FALSE(shown("stopButton"));
    EXPECT_EQ(row("uptimeRow"), "—");
    EXPECT_EQ(row("nameRow"), "Caja");
    EXPECT_EQ(row("clientsRow"), "0 / 20");
    EXPECT_EQ(named("metricsInactive")->property("text").toString(), "The server is not active.");
    EXPECT_TRUE(shown("metricsInactive"));
    EXPECT_TRUE(shown("devicesInactive"));
    EXPECT_FALSE(shown("operationsRow"));
    // A stopped server has no uptime to count, so the model must not keep a timer going.
    EXPECT_FALSE(model()->property("ticking").toBool());
    EXPECT_EQ(row("versionRow"), "1.4.0+27");
    EXPECT_TRUE(row("databaseRow").endsWith(QStringLiteral(" KB"))) << row("databaseRow").toStdString();
    // Checked here, because the two steps that follow cause warnings on purpose.
    expectNoWarnings();

    // No file at the model's path: the size reads N/A, and the log says why.
    model()->setProperty("databaseFile", QStringLiteral("/nonexistent/my_database.sqlite"));
    QMetaObject::invokeMethod(model(), "load");
    // Read without a wait: load must have updated the row by the time it returns.
    EXPECT_EQ(row("databaseRow"), "N/A");
    EXPECT_EQ(ScreenHarness::warnings().size(), 1);
    ScreenHarness::warnings().clear();

    // A build that carries no number cannot say which it is.
    setAppBuildNumber({});
    QMetaObject::invokeMethod(model(), "load");
    EXPECT_EQ(row("versionRow"), "Unknown");
    // Two warnings from one load: the database path is still the missing one, and the build number
    // is now empty as well.
    ASSERT_EQ(ScreenHarness::warnings().size(), 2);
    EXPECT_TRUE(ScreenHarness::warnings().join('\n').contains("Error getting package info: "));
    ScreenHarness::warnings().clear();
}

TEST_F(SyncModeScreenTest, RunningItListsTheDevicesAndDisconnectsOne) {
    auto window = show(1280);
    press("startButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.isRunning(); }, test::loadedWaitMs));
    connectDevices(3);
    // A hello is handled after it was sent, so the count reaches three only some time later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("clientsRow") == u"3 / 20"; }, test::loadedWaitMs))
        << row("clientsRow").toStdString();
    EXPECT_EQ(named("statusChip")->property("text").toString(), "Active");
    EXPECT_FALSE(shown("startButton"));
    EXPECT_TRUE(shown("restartButton"));
    EXPECT_TRUE(shown("stopButton"));
    EXPECT_EQ(row("portRow"), QString::number(m_port));
    EXPECT_TRUE(shown("operationsRow"));
    EXPECT_FALSE(shown("devicesInactive"));
    EXPECT_TRUE(model()->property("ticking").toBool());
    const QList<ClientInfo> clients = m_server.currentClients();
    ASSERT_EQ(clients.size(), 3);
    // Each device row is named after its connection id, which is known only from the server.
    QQuickItem* first =
        ScreenHarness::findNamed(m_view, QStringLiteral("device_") + clients.front().connectionId);
    ASSERT_NE(first, nullptr);
    const QString details =
        ScreenHarness::findNamed(first, QStringLiteral("deviceDetails"))->property("text").toString();
    // The first ping is an hour away, so there is no latency to show yet.
    EXPECT_TRUE(details.contains(QStringLiteral("Ping: —"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Last activity: now"))) << details.toStdString();
    EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("sync_mode_view_devices")));

    QMetaObject::invokeMethod(ScreenHarness::findNamed(first, QStringLiteral("disconnectButton")), "clicked");
    EXPECT_TRUE(showsText(*window, QStringLiteral("Device disconnected")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("clientsRow") == u"2 / 20"; }, test::loadedWaitMs));
    // The first client connected must be the one behind the first listed device, so this also
    // relies on the list keeping the order of connection.
    EXPECT_TRUE(m_clients.front()->waitClosed());

    // Two devices are still connected at this point, so the stop has to clear them from the screen
    // as well.
    press("stopButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("devicesInactive") && shown("startButton"); }, test::loadedWaitMs));
    EXPECT_EQ(row("uptimeRow"), "—");
    EXPECT_FALSE(model()->property("ticking").toBool());
    expectNoWarnings();
}

TEST_F(SyncModeScreenTest, AStartThatFailsShowsItsError) {
    QTcpServer taken;
    // Holds the port until the test ends, so the server's attempt to listen on it must fail.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, m_port));
    auto window = show(900);
    press("startButton");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Only the beginning of the message is compared; whatever follows the port number is
            // left open.
            return ScreenHarness::findShown(window->contentItem(), [&](QQuickItem* item) {
                       return item->property("text").toString().startsWith(
                           QStringLiteral("Could not listen on port %1").arg(m_port));
                   }) != nullptr;
        }, test::loadedWaitMs));
    EXPECT_EQ(named("statusChip")->property("text").toString(), "Stopped");
    expectNoWarnings();
}

// The figures are those of now: the file with its write-ahead log, the traffic of a snapshot just sent,
// and only the devices that answer the pings.
TEST_F(SyncModeScreenTest, TheFiguresFollowTheFileTheTrafficAndTheDevicesThatAnswer) {
    // The snapshot is requested after a sign-in, so there must be a user whose stored password is
    // the hash of the one sent below.
    m_db.execute(
        QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('u1', 'Ana', ?, 'admin')"),
        {PasswordHasher::hash(QStringLiteral("1234"))});
    QCoro::waitFor(m_server.start());
    auto window = show(1280);
    const QString file = m_db.app().filePath();
    // Measures anew at each call, since either file may grow while the test waits. A log that does
    // not exist counts as zero bytes.
    const auto onDisk = [&] {
        return formatBytes(QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size());
    };

    // Half a megabyte more, all of it in the log until a checkpoint.
    m_db.execute(QStringLiteral("UPDATE products SET description = ? WHERE id = 'p1'"),
                 {QString(512 * 1024, QLatin1Char('x'))});
    // Makes sure the new text really sits in the log; otherwise a size that ignored the log could
    // pass the next check.
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 512 * 1024);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("databaseRow") == onDisk(); }, test::loadedWaitMs))
        << row("databaseRow").toStdString() << " for " << onDisk().toStdString();

    {
        TestClient till(quint16(m_server.port()));
        till.hello(QStringLiteral("Caja 2"), QStringLiteral("device-2"));
        till.signIn(QStringLiteral("Ana"), QStringLiteral("1234"));
        till.send(SyncMessageV2::snapshotRequest());
        // Reads up to the end of the snapshot, or stops when no further frame comes.
        while (const std::optional<SyncMessageV2> frame = till.next())
            if (frame->type() == SyncMessageV2Type::snapshotEnd)
                break;
        const auto sent = [&] { return m_server.clientsStream()->charactersSent(); };
        // The description alone has 524288 characters, so a smaller total would mean that the
        // product was not sent.
        ASSERT_GT(sent(), 512 * 1024) << "the snapshot carries the product";
        // The total is read again at each attempt, because it may still rise while the row catches
        // up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return row("sentRow") == formatBytes(sent()); }, test::loadedWaitMs))
            << row("sentRow").toStdString();
    }

    // A frozen till keeps its socket open but answers nothing: it leaves the list, the answering one stays.
    TimerDurations durations;
    durations.syncServerPing = std::chrono::milliseconds(150);
    setTimerDurations(durations);
    // The server is restarted after the new interval is set, so that its pings run at 150 ms from
    // here on.
    QCoro::waitFor(m_server.restart());
    TestClient till(quint16(m_server.port()));
    till.hello(QStringLiteral("Caja 2"), QStringLiteral("device-2"));
    TestClient frozen(quint16(m_server.port()));
    frozen.hello(QStringLiteral("Caja 3"), QStringLiteral("device-3"));
    QElapsedTimer clock;
    clock.start();
    // For one second the first till answers its pings, about six of them at 150 ms each. The short
    // wait in next returns often enough to look at the clock again. Nothing is sent for the frozen
    // one.
    while (clock.elapsed() < 1000)
        if (const std::optional<SyncMessageV2> frame = till.next(20);
            frame && frame->type() == SyncMessageV2Type::ping)
            till.send(SyncMessageV2::pong());
    EXPECT_TRUE(frozen.waitClosed(1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("clientsRow") == u"1 / 20"; }, test::loadedWaitMs))
        << row("clientsRow").toStdString();
    const QList<ClientInfo> listed = m_server.currentClients();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.front().name, "Caja 2");
    // A latency exists only because this device answered at least one ping.
    EXPECT_TRUE(listed.front().latencyMs.has_value());
    expectNoWarnings();
}

// From 1024 px two equal columns 16 apart, the devices on the right; below, one list.
TEST_F(SyncModeScreenTest, CardsStandInTwoColumnsFrom1024) {
    auto window = show(1024);
    const auto box = [&](const char* name) {
        QQuickItem* item = named(name);
        // The cards may have different parents, so their boxes are compared in scene coordinates.
        return item->mapRectToScene(item->boundingRect());
    };
    // Lets the layout settle before its positions are read.
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(box("devicesCard").left() - box("serverCard").right(), 16);
    EXPECT_DOUBLE_EQ(box("devicesCard").width(), box("serverCard").width());
    EXPECT_DOUBLE_EQ(box("devicesCard").top(), box("serverCard").top());
    EXPECT_DOUBLE_EQ(box("metricsCard").top() - box("serverCard").bottom(), 16);
    EXPECT_DOUBLE_EQ(box("metricsCard").left(), box("serverCard").left());

    // One pixel under the limit, so the cards must fall back to a single list.
    window->resize(1023, 800);
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(box("devicesCard").left(), box("serverCard").left());
    EXPECT_DOUBLE_EQ(box("devicesCard").top() - box("metricsCard").bottom(), 16);
    // The card fills the width except for 32 in total: 1023 - 32 = 991.
    EXPECT_DOUBLE_EQ(box("serverCard").width(), 1023 - 32);
    expectNoWarnings();
}

TEST_F(SyncModeScreenTest, ARenameIsStoredTrimmedAndTheRunningServerKeepsItsName) {
    // Started before the rename, so the server has taken up the name Caja.
    QCoro::waitFor(m_server.start());
    auto window = show(900);
    // Goes the way of a user: a click on the name row opens the dialog, the text is entered, and
    // save is pressed. It does not wait for the dialog to close, so callers must do that before
    // they rename again.
    const auto rename = [&](const QString& text) {
        ASSERT_TRUE(ScreenHarness::click(*window, named("nameRow")));
        QQuickItem* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (field = ScreenHarness::find(*window, QStringLiteral("serverNameField"))) != nullptr;
            }, test::loadedWaitMs));
        field->setProperty("text", text);
        // The dialog learns of typed text through this signal; setting the property from code does
        // not raise it.
        QMetaObject::invokeMethod(field, "textEdited");
        QMetaObject::invokeMethod(ScreenHarness::find(*window, QStringLiteral("saveServerName")), "clicked");
    };
    rename(QStringLiteral("  Caja 2 "));
    EXPECT_TRUE(showsText(*window, QStringLiteral("Name saved")));
    EXPECT_EQ(m_settings.localServerName(), QStringLiteral("Caja 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("nameRow") == u"Caja 2"; }, test::loadedWaitMs));
    // The settings and the row already have the new name, while the server goes on announcing the
    // one it started with until its restart.
    EXPECT_EQ(statusName(m_port), "Caja");
    QCoro::waitFor(m_server.restart());
    EXPECT_EQ(statusName(m_port), "Caja 2");

    // A dialog that is still closing could take the next click, or its old field could be found in
    // place of the new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogShown(*window); }, test::loadedWaitMs));
    rename(QString());
    // An empty name is allowed and stored as such; the save is not refused.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_settings.localServerName() == QString(); }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("nameRow").isEmpty(); }, test::loadedWaitMs));

    // Typed, then closed: the question comes before anything is lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogShown(*window); }, test::loadedWaitMs));
    ASSERT_TRUE(ScreenHarness::click(*window, named("nameRow")));
    // Guarded from the end of its opening on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window->findChild<QObject*>(QStringLiteral("serverNameDialog"))
                ->property("opened")
                .toBool();
        }, test::loadedWaitMs));
    QQuickItem* field = ScreenHarness::find(*window, QStringLiteral("serverNameField"));
    ASSERT_NE(field, nullptr);
    field->setProperty("text", QStringLiteral("Caja 3"));
    QMetaObject::invokeMethod(field, "textEdited");
    QMetaObject::invokeMethod(ScreenHarness::find(*window, QStringLiteral("cancelServerName")), "clicked");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QObject*> objects = window->findChildren<QObject*>();
            return std::any_of(objects.begin(), objects.end(), [](const QObject* dialog) {
                // Types made from QML files get a generated suffix on their class name, so only
                // the beginning is compared.
                return QString(dialog->metaObject()->className()).startsWith("DiscardChangesDialog") &&
                       dialog->property("visible").toBool();
            });
        }, test::loadedWaitMs));
    // The question stands on top of the name dialog, which must stay open until it is answered.
    EXPECT_TRUE(
        window->findChild<QObject*>(QStringLiteral("serverNameDialog"))->property("visible").toBool());
    // Still the empty name saved before: cancelling has not stored Caja 3.
    EXPECT_EQ(m_settings.localServerName(), QString());
    expectNoWarnings();
}

} // namespace
} // namespace brixo::test
