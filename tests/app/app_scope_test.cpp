/*
 * Runs the whole application scope with its real QML window on a temporary data folder, and checks
 * what a user would see and what ends up in the database, the settings file or on the network.
 * Most tests build an AppScope and a Window, start the scope, wait for a phase, set or sign in a
 * user, and find items by object name. Work goes on in the event loop, so steps poll for a
 * condition instead of expecting it at once. Theme, language and the update address are
 * process-wide, so a test that depends on one has to set it.
 */
#include "app/app_scope.h"
#include "app_walk.h"
#include "core/components/sortable_table_model.h"
#include "core/exceptions/app_exception.h"
#include "core/export/save_file_requests.h"
#include "core/export/xlsx_reader.h"
#include "core/l10n/l10n.h"
#include "core/router/route_names.h"
#include "core/session/shift_control.h"
#include "core/services/task_spawner.h"
#include "core/theme/brixo_theme.h"
#include "data/migrations/migration_test_support.h"
#include "data/migrations/old_file_builder.h"
#include "features/auth/admin_setup_page_model.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/client_setup_page_model.h"
#include "core/security/password_hasher.h"
#include "data/daos/dao_test_database.h"
#include "network/server/web_socket_server.h"
#include "features/auth/startup_mode_page_model.h"
#include "features/pos/pos_payment_flow.h"
#include "features/tickets/desktop_ticket_output.h"
#include "local_http_server.h"
#include "network/models/sync_message_v2.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

// The QML module is a static plugin here. Nothing else refers to its symbols by name, so without
// this line the linker may drop it and the engine would not find the module.
Q_IMPORT_QML_PLUGIN(Brixo_AppPlugin)

namespace brixo {
namespace {

using test::application;

// Visible items showing exactly this text; the overlay hangs under the content item.
int countTexts(QQuickItem* item, const QString& text) {
    // A hidden parent hides its children in Qt Quick, so the walk can stop here. An item without a
    // text property reads as an empty string, so an empty search text would match such items too;
    // callers make sure the text is filled.
    if (!item->isVisible())
        return 0;
    int count = item->property("text").toString() == text ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countTexts(child, text);
    return count;
}

void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // Visibility as Qt Quick reports it already includes the parents, so a label on a hidden page
    // is left out even though the walk goes down into that page.
    if (item->objectName() == name && item->isVisible())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, found);
}

// A colour with alpha as it shows over an opaque one.
QColor over(const QColor& top, const QColor& bottom) {
    // Weighs each channel by the top colour's alpha: a red of 1 with alpha 0.5 over a red of 0
    // gives 1 * 0.5 + 0 * 0.5 = 0.5. The alpha of the bottom colour is not used, which is why it
    // has to be opaque.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Every destination label of the rail or the bar against the bar: 4.5:1, a greyed one 3:1.
void expectReadableLabels(QQuickItem* bar) {
    QList<QQuickItem*> labels;
    collectNamed(bar, QStringLiteral("navigationLabel"), labels);
    // Without this a renamed label would leave the list empty, and the loop below would pass
    // without having compared anything.
    EXPECT_GT(labels.size(), 2);
    const QColor back = bar->property("color").value<QColor>();
    for (QQuickItem* label : labels) {
        const double ratio =
            test::ScreenHarness::contrastRatio(over(label->property("color").value<QColor>(), back), back);
        // The alpha tells the two kinds of label apart: exactly 1 is held to 4.5, anything below
        // counts as greyed and is held to 3. The ratio itself is taken from the blended colour,
        // since that is what reaches the eye.
        const bool greyed = label->property("color").value<QColor>().alphaF() < 1;
        EXPECT_GE(ratio, greyed ? 3.0 : 4.5) << label->property("text").toString().toStdString();
    }
}

using test::cartBuilt;
using test::chooseServerMode;
using test::createFirstAdmin;
using test::routeModel;
using test::signIn;
using test::Window;

class AppScopeTest : public ::testing::Test {
protected:
    // The sync preferences of each case go to its own folder, never to the user's.
    // Discovery, once a page starts it, stays on 127.0.0.1.
    AppScopeTest() {
        // Affects only QSettings objects made afterwards, so it is done in the fixture's
        // constructor, before a test body can build a scope.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        setDiscoveryNetwork(loopbackDiscoveryNetwork());
    }
    static void SetUpTestSuite() { application(); }
    // The language is shared by the whole process; a test that stores Spanish would otherwise hand
    // it on to the next one.
    void TearDown() override { setCurrentLanguage(AppLanguage::en); }

    [[nodiscard]] QString databaseFile() const {
        return m_dir.filePath(QLatin1String(AppDatabase::fileName));
    }

    // Belongs to the fixture, while the scopes are locals of the test bodies, so a scope has
    // closed its files before the folder is removed.
    QTemporaryDir m_dir;
};

// Waits for exactly this phase. A scope that ends up in another one, such as OpenFailed where
// Running is wanted, uses up the whole time limit and gives false.
bool waitForPhase(AppScope& scope, AppScope::Phase phase) {
    return QTest::qWaitFor([&] { return scope.phase() == phase; }, test::loadedWaitMs);
}

// One way in which the data file can be unusable, with what the application is to make of it.
struct BadFile {
    const char* name;
    // Puts the bad file into the folder; called before the scope exists.
    std::function<void(const QString& directory)> write;
    // True where the failed open must leave the file byte for byte as it was written. The failing
    // upgrade is exempt: its file is compared only with the state right after the failure.
    bool bytesKeptFromTheStart;
    // A pointer to the text's getter instead of the text itself, so the test can ask for it in
    // whatever language the page turns out to use.
    QString (AppLocalizations::*text)() const;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// BadFile. Without it a failure would print the parameter as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// Version 50 lies one above the 49 that the relaunch test expects of a file the application has
// opened. When the application's own version goes up, this number has to go up with it, or the
// file is no longer newer.
void writeNewerVersion(const QString& directory) {
    auto db = testing::openFile(directory);
    // With a rollback journal the whole content sits in the main file once the script is done; a
    // write-ahead log would keep part of it in a side file, which the digest of the main file does
    // not cover.
    db->executeScript(QStringLiteral(
        "PRAGMA journal_mode = DELETE; CREATE TABLE future (x TEXT); PRAGMA user_version = 50;"));
}

void writeNotADatabase(const QString& directory) {
    QFile file(QDir(directory).filePath(QLatin1String(AppDatabase::fileName)));
    // ASSERT macros need a function that returns void, and on failure they leave only that
    // function, so the test itself would go on after a failed write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A shop's notes, not an SQLite file.\n");
}

void writeFolder(const QString& directory) {
    // A folder takes the database's name, so there is something at the path, but nothing that can
    // be opened as a file.
    ASSERT_TRUE(QDir(directory).mkdir(QLatin1String(AppDatabase::fileName)));
}

// An old file whose upgrade fails at a table no step can alter.
void writeFailingUpgrade(const QString& directory) {
    testing::OldFileBuilder builder(directory);
    builder.writeVersion24();
    builder.advanceTo(25);
    // Queries on cart_items still work through the view, but SQLite refuses to add a column to a
    // view. The file looks like a normal one of version 25 until an upgrade step tries to alter
    // the table.
    builder.connection().executeScript(
        QStringLiteral("ALTER TABLE cart_items RENAME TO cart_items_data; "
                       "CREATE VIEW cart_items AS SELECT * FROM cart_items_data;"));
}

class OpenFailureTest : public AppScopeTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(OpenFailureTest, ShowsOnePageAndWritesNothingAfterwards) {
    const BadFile& bad = GetParam();
    bad.write(m_dir.path());
    // Taken before the scope exists, so it describes the file as the writer left it.
    const QByteArray original = testing::fileDigest(databaseFile());
    QByteArray afterFailure;
    {
        // Scope and window live in this inner block, so the digest after it also covers anything
        // written while they close.
        AppScope scope(m_dir.path());
        Window window;
        ASSERT_NE(window.window(), nullptr);
        scope.start();
        ASSERT_TRUE(waitForPhase(scope, AppScope::OpenFailed));
        // The reference for the rest of the test: whatever the failed open has done to the file is
        // done by now, and nothing may be added to it.
        afterFailure = testing::fileDigest(databaseFile());
        // In a good run this sets off the work that follows the first frame. The scope gets it
        // here although the open failed, and 300 ms for any such work to touch the file.
        scope.firstFrameShown();
        QTest::qWait(300);

        auto* page = window.find("databaseOpenErrorPage");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        // The error page stands in place of the routed pages instead of being one of them, so the
        // router view is hidden and the route stack is empty.
        EXPECT_FALSE(window.find("routerView")->isVisible());
        EXPECT_TRUE(scope.router()->names().isEmpty());
        // The settings can't be read: the page speaks the system's language.
        const AppLocalizations& system = l10nForLanguage(AppLanguage::system);
        // Compares addresses, not texts: the current localisation has to be the very object that
        // belongs to the system's language. That also holds on a machine whose language shares
        // some of the wording.
        EXPECT_EQ(&currentL10n(), &system);
        EXPECT_EQ(window.find("databaseOpenErrorMessage")->property("text").toString(), (system.*bad.text)());
        EXPECT_EQ(window.find("databaseOpenErrorTitle")->property("text").toString(),
                  system.databaseOpenFailedTitle());
    }
    EXPECT_EQ(testing::fileDigest(databaseFile()), afterFailure);
    if (bad.bytesKeptFromTheStart) {
        EXPECT_EQ(afterFailure, original);
    }
}

// The last argument turns each parameter's name into part of the test's name. GoogleTest takes
// only letters, digits and underscores there, and each name once, which is why the names are
// written without spaces.
INSTANTIATE_TEST_SUITE_P(Files, OpenFailureTest,
                         ::testing::Values(BadFile{"NewerVersion", writeNewerVersion, true,
                                                   &AppLocalizations::databaseOpenNewerVersion},
                                           BadFile{"NotADatabase", writeNotADatabase, true,
                                                   &AppLocalizations::databaseOpenNotReadable},
                                           BadFile{"FolderInPlace", writeFolder, true,
                                                   &AppLocalizations::databaseOpenNotReadable},
                                           BadFile{"FailingUpgrade", writeFailingUpgrade, false,
                                                   &AppLocalizations::databaseOpenUpgradeFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

// The check after the first frame finds what the open could not see, says so and changes nothing.
TEST_F(AppScopeTest, ADamagedFileFoundAfterTheFirstFrameIsReported) {
    // First a complete, sound file, then damage to one table, so that the open succeeds and there
    // is something left for the later check to find.
    testing::openAppDatabase(m_dir.path());
    testing::damageTable(m_dir.path(), QStringLiteral("suppliers"));
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    // Gives the writes of the start-up time to end, so that the digests below describe a file at
    // rest.
    QTest::qWait(100);
    const QByteArray beforeCheck = testing::fileDigest(databaseFile());
    // In write-ahead mode a change goes to this side file first and the main file can stay as it
    // is, so both are compared.
    const QByteArray walBeforeCheck = testing::fileDigest(databaseFile() + QStringLiteral("-wal"));
    // Has to exist before the first frame is reported, because it is the check set off by that
    // frame that logs the message.
    const testing::LogCapture log;

    scope.firstFrameShown();
    // The notice must be filled before its text is searched for below: countTexts with an empty
    // text would count items that have no text at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scope.damagedFileNotice().isEmpty(); }, 10000));
    EXPECT_TRUE(scope.damagedFileNotice().contains(QDir::toNativeSeparators(databaseFile())));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countTexts(window.window()->contentItem(), scope.damagedFileNotice()) == 1; }, test::loadedWaitMs));
    EXPECT_EQ(log.messages(LogLevel::Error, QStringLiteral("is damaged")).size(), 1);
    EXPECT_EQ(testing::fileDigest(databaseFile()), beforeCheck);
    EXPECT_EQ(testing::fileDigest(databaseFile() + QStringLiteral("-wal")), walBeforeCheck);
}

TEST_F(AppScopeTest, ASoundFileGetsNoNotice) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    scope.firstFrameShown();
    // The absence of a notice can't be waited for, so the check that follows the first frame is
    // given a fixed time.
    QTest::qWait(500);
    EXPECT_TRUE(scope.damagedFileNotice().isEmpty());
}

// Another process holds the data file's write lock. Scaled down from the product's 30 s: the open waits 3 s.
class HeldDataFileTest : public AppScopeTest {
protected:
    // The second value is the limit of the open, read below as timeouts.open. Its count is in
    // milliseconds, the unit of QElapsedTimer, so the two compare directly.
    static constexpr BusyTimeouts timeouts{std::chrono::milliseconds(100), std::chrono::milliseconds(3000)};

    void SetUp() override {
        // The file is created and complete before the other process locks it, so what the scope
        // meets is a held file and not a missing one.
        testing::openAppDatabase(m_dir.path());
        m_holder.start(qEnvironmentVariable("BRIXO_HOLD_DATABASE_LOCK"),
                       {databaseFile(), QStringLiteral("600000")});
        // The holder prints "held" once it has the lock. Going on before that line would leave it
        // open who gets to the file first.
        ASSERT_TRUE(m_holder.waitForReadyRead(10000)) << m_holder.readAllStandardError().toStdString();
        ASSERT_EQ(m_holder.readLine().trimmed(), "held");
        // Taken with the lock already in place and before the scope starts; the busy test compares
        // with it to show that waiting has changed nothing.
        m_original = testing::fileDigest(databaseFile());
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so the holder never outlives
    // the test and keeps no lock on a file in a folder about to be removed.
    void TearDown() override {
        release();
        AppScopeTest::TearDown();
    }
    void release() {
        // The system drops a process's file locks when it ends, so killing it is the release. On a
        // process that has already ended neither call does anything, so a test may release early
        // and TearDown again.
        m_holder.kill();
        m_holder.waitForFinished();
    }

    QProcess m_holder;
    QByteArray m_original;
};

TEST_F(HeldDataFileTest, TheWaitShowsAtOnceAndTheApplicationOpensAtRelease) {
    AppScope scope(m_dir.path(), timeouts);
    Window window;
    QElapsedTimer clock;
    clock.start();
    scope.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.phase() == AppScope::WaitingForFile; }, test::loadedWaitMs));
    // The waiting phase has to appear within the 3000 ms of the open itself; a phase reported only
    // after the open had given up would come too late for this.
    EXPECT_LT(clock.elapsed(), timeouts.open.count()) << "shown while the open still waits";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("databaseWaitingPage")->isVisible(); }, test::loadedWaitMs));
    // Keeps the lock for another second, so the page really stands for a while and the release
    // still falls inside the 3 s limit.
    QTest::qWait(1000);
    release();
    // Running, not OpenFailed: it opened at the release, before the limit.
    EXPECT_TRUE(waitForPhase(scope, AppScope::Running));
    EXPECT_EQ(scope.router()->names(), QStringList{routes::startupMode});
}

TEST_F(HeldDataFileTest, AfterTheLimitTheBusyPageOffersToTryAgain) {
    AppScope scope(m_dir.path(), timeouts);
    Window window;
    QElapsedTimer clock;
    clock.start();
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::OpenFailed));
    // The wait starts with the first request, which may come before this start.
    EXPECT_GE(clock.elapsed(), 2500);
    // Two waits one after the other would take 2 * 3000 = 6000 ms, so anything below that means
    // the requests shared one wait.
    EXPECT_LT(clock.elapsed(), 2 * timeouts.open.count()) << "the open waits once, not once per request";
    EXPECT_EQ(scope.openErrorMessage(), currentL10n().databaseOpenBusy());
    QQuickItem* retry = window.find("databaseOpenRetryButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return retry->isVisible(); }, test::loadedWaitMs));
    // Checked before the release, while the other process still holds the lock and the first
    // attempt has failed.
    EXPECT_EQ(testing::fileDigest(databaseFile()), m_original);

    release();
    // Emits the button's signal through the meta-object, so the handler runs without a mouse event
    // or a position. The same scope then goes from OpenFailed to Running, with no restart.
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_TRUE(waitForPhase(scope, AppScope::Running));
    EXPECT_EQ(scope.router()->names(), QStringList{routes::startupMode});
}

// Key and value are taken by value because a coroutine outlives the caller's temporaries when
// nobody waits for it, and some callers drop the task. QCoro tasks start at once, so the write
// happens all the same. The scope is a reference and has to live until the write is done.
QCoro::Task<> storeSetting(AppScope& scope, QString key, QString value) {
    co_await scope.database().database().run([&scope, key, value](Connection& connection) {
        scope.database().appSettingsDao().set(connection, key, value);
    });
}

TEST_F(AppScopeTest, LocaleAndThemeChangesApplyAtOnceAndKeepTheStack) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    // Remembered to show at the end that a change of language or theme has not reset the
    // navigation.
    const QStringList stack = scope.router()->names();
    ASSERT_EQ(stack, QStringList{routes::startupMode});

    // A small item bound to a text and a colour. Its properties change only when the change
    // signals reach QML, which reading the C++ values would not show.
    QQmlComponent probe(&window.engine());
    probe.setData("import QtQuick\nimport Brixo.L10n\nimport Brixo.Theme\n"
                  "Text { text: L10n.t.commonCancel; color: BrixoTheme.surface }",
                  QUrl());
    std::unique_ptr<QObject> text(probe.create());
    ASSERT_NE(text, nullptr) << probe.errorString().toStdString();

    // Fixed starting values, since the language and theme of the system differ from one machine to
    // the next. Later the same two keys are written again with the opposite choice.
    storeSetting(scope, QStringLiteral("locale"), QStringLiteral("en"));
    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("light"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == u"Cancel"; }, test::loadedWaitMs));
    // Read once the English text has arrived; after the switch to dark the same binding must give
    // another colour.
    const QColor light = text->property("color").value<QColor>();

    storeSetting(scope, QStringLiteral("locale"), QStringLiteral("es"));
    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("dark"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == u"Cancelar"; }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return BrixoTheme::instance()->dark(); }, test::loadedWaitMs));
    EXPECT_NE(text->property("color").value<QColor>(), light);
    // The window's background is compared with the surface colour by polling, as it may get there
    // a moment after the theme has switched.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.window()->color() == BrixoTheme::instance()->surface(); }, test::loadedWaitMs));
    // Texts made afterwards come in the new language too.
    EXPECT_EQ(currentL10n().commonCancel(), QStringLiteral("Cancelar"));
    EXPECT_EQ(scope.router()->names(), stack);

    // The stored name is matched with its case: "Dark" is not "dark", so this value takes the
    // theme out of dark mode instead of keeping it there.
    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("Dark"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !BrixoTheme::instance()->dark(); }, test::loadedWaitMs));
}

UserViewModel everyModule() {
    // The modules are the administrator's defaults and not a list of their own, so they follow a
    // change of the defaults. Tests put this user straight into the sign-in state; on a fresh file
    // there is no row for it.
    return UserViewModel{QStringLiteral("u1"),
                         QStringLiteral("Ana"),
                         UserRole::admin,
                         defaultModules(UserRole::admin),
                         {},
                         {}};
}

// The start-up page, then the root layout at three widths in both themes, each written out for a look.
TEST_F(AppScopeTest, ViewsLoadWithoutWarningsAndRenderAtThreeWidths) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find(routes::startupMode.latin1()) != nullptr; }, test::loadedWaitMs));

    // Takes the place of a real sign-in: the user is set, the start-up page leaves the stack and
    // the root layout is pushed, so the root is the only route left.
    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, test::loadedWaitMs));

    // Without the variable the pictures go to the test's temporary folder and vanish with it; with
    // it they stay for a look.
    const QString shots =
        qEnvironmentVariable("BRIXO_SCREENSHOT_DIR", m_dir.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    // For each width, the navigation that must show and the one that must not. The switch lies
    // somewhere between 400 and 900: the narrow window has the bottom bar, the other two the rail.
    const struct {
        int width;
        const char* visible;
        const char* hidden;
    } widths[] = {
        {400, "bottomBar", "rootRail"}, {900, "rootRail", "bottomBar"}, {1280, "rootRail", "bottomBar"}};
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        QTest::qWait(300); // the bars' colour animations
        for (const auto& w : widths) {
            // Resizing only asks for a new layout, so the event loop gets 50 ms before the items
            // are looked at.
            window.window()->resize(w.width, 800);
            QTest::qWait(50);
            EXPECT_TRUE(window.find(w.visible)->isVisible()) << w.width;
            EXPECT_FALSE(window.find(w.hidden)->isVisible()) << w.width;
            {
                SCOPED_TRACE(std::string(mode) + " " + std::to_string(w.width));
                // Run inside its own trace, so an unreadable label is reported together with theme
                // and width.
                expectReadableLabels(window.find(w.visible));
            }
            const QImage image = window.window()->grabWindow();
            EXPECT_EQ(image.width(), w.width);
            image.save(
                QDir(shots).filePath(QStringLiteral("root_%1_%2.png").arg(w.width).arg(QLatin1String(mode))));
        }
    }

    // A published notice shows as a snackbar of the shared stack, once.
    scope.notifications()->notify(AppException::unauthorized());
    // Exactly one match is wanted. Two snackbars with the same text would mean that the notice had
    // been shown by more than one layer.
    const QString notice = AppException::unauthorized().message();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return countTexts(window.window()->contentItem(), notice) == 1; }, test::loadedWaitMs));
}

// Starts the scope and shows the root layout to a user of every module.
bool showRootPage(AppScope& scope, Window& window) {
    // Gives false at the first step that fails. The user and the route are set directly, so no
    // password or start-up choice is involved, and callers assert the result before touching an
    // item.
    scope.start();
    if (!waitForPhase(scope, AppScope::Running))
        return false;
    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    return QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 5000);
}

// The dialogs that other screens ask the window for are built on their first request, which they answer;
// a later request reaches the same dialog, once.
TEST_F(AppScopeTest, TheWindowsDialogsAreBuiltOnTheirFirstRequest) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // Searches the tree of QObjects, because a Qt Quick popup is not an item and would not turn up
    // among the visual children. It looks anew on each call, so it sees dialogs made since the
    // last one.
    const auto dialogs = [&](const char* name) {
        return window.window()->findChildren<QObject*>(QString::fromLatin1(name));
    };
    const QUrl ticketFile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("ticket.pdf")));
    // A dialog's object name, the way to ask for it with a given request number, and the property
    // in which it keeps that number.
    struct Case {
        const char* dialog;
        std::function<void(int)> request;
        // The request the dialog holds, for those that answer one.
        const char* heldRequest;
    };
    const Case cases[] = {
        {"returnDialog", [&](int) { scope.returnDialogRequests()->show(); }, nullptr},
        {"printerChoiceDialog",
         [&](int request) { emit scope.printerChoices()->requested(request, {QStringLiteral("Caja")}); },
         "request"},
        {"saveFileDialog",
         [&](int request) {
             // Emits the request object's signal directly, so the test picks the number itself and
             // can look for it in the dialog.
             emit scope.ticketShares()->requested(request, QStringLiteral("Ticket"), ticketFile);
         },
         "request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        EXPECT_TRUE(dialogs(c.dialog).isEmpty()) << "built before any request";
        // Two different numbers, so the second round shows that the dialog has taken over request
        // 8 and does not still hold 7.
        for (const int request : {7, 8}) {
            c.request(request);
            const QList<QObject*> built = dialogs(c.dialog);
            // Looked for without a wait: the dialog is built within the request's own call. One
            // match in the second round means that the first dialog was used again.
            ASSERT_EQ(built.size(), 1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return built.front()->property("visible").toBool(); }, test::loadedWaitMs));
            if (c.heldRequest) {
                // The number may sit on the dialog itself or on the object that owns it. A QObject
                // returns an invalid QVariant for a property it doesn't have, which tells the two
                // apart.
                QObject* holder =
                    built.front()->property("request").isValid() ? built.front() : built.front()->parent();
                EXPECT_EQ(holder->property(c.heldRequest).toInt(), request);
            }
            QMetaObject::invokeMethod(built.front(), "close");
            // The dialog has to be closed before the next request. If it were still open, the
            // check for visibility in the next round would pass without the request having done
            // anything.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !built.front()->property("visible").toBool(); }, test::loadedWaitMs));
        }
    }
}

// The shift control's dialog host loads on the first request, which it answers with the open dialog; a
// later request gets one dialog again, from the same host.
TEST_F(AppScopeTest, TheShiftDialogsHostLoadsOnTheFirstRequest) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // Fetches the singleton that the QML engine itself uses, so the request goes to the same
    // object that the window's host listens to.
    auto* shiftControl =
        window.engine().singletonInstance<ShiftControl*>(qmlTypeId("Brixo.Session", 1, 0, "ShiftControl"));
    ASSERT_NE(shiftControl, nullptr);
    QQuickItem* host = window.find("workingTurnDialogHost");
    ASSERT_NE(host, nullptr);
    // The host is there from the start, but it is empty: its item is null until something asks for
    // the dialog.
    EXPECT_EQ(host->property("item").value<QObject*>(), nullptr) << "built before any request";
    const auto dialogs = [&] {
        return window.window()->findChildren<QObject*>(QStringLiteral("openWorkingTurnDialog"));
    };
    // Keeps what the first round loaded. The second round compares with it, since the host has to
    // stay the same object while the dialog inside is made anew.
    QObject* firstHost = nullptr;
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        shiftControl->requestDialog();
        const QList<QObject*> shown = dialogs();
        // Exactly one in each round. A first dialog that had not been dropped would make it two in
        // the second.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.front()->property("visible").toBool(); }, test::loadedWaitMs));
        QObject* loaded = host->property("item").value<QObject*>();
        ASSERT_NE(loaded, nullptr);
        if (!firstHost)
            firstHost = loaded;
        EXPECT_EQ(loaded, firstHost);
        QMetaObject::invokeMethod(shown.front(), "close");
        // A closed dialog is dropped.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs().isEmpty(); }, test::loadedWaitMs));
    }
}

// Opens a section of the reports tab and answers whether the item of that name shows.
bool showReportsSection(AppScope& scope, Window& window, const QString& route, const char* shownItem) {
    // The section depends on the tab, so the tab is activated first. The view may be built only
    // then, which is why it is polled for; the assignment inside the condition keeps the item that
    // was found.
    scope.rootView()->tabs()->activateRoute(routes::reports);
    QQuickItem* reports = nullptr;
    if (!QTest::qWaitFor([&] { return (reports = window.find("reportsView")) != nullptr; }, 5000))
        return false;
    // The index is looked up by route because the list of sections can differ from one user to the
    // next. A route that is not offered gives -1, and the item asked for then decides the answer.
    reports->setProperty("activeIndex", reports->property("routes").toStringList().indexOf(route));
    return QTest::qWaitFor([&] { return window.find(shownItem) != nullptr; }, 5000);
}

// Signs in an administrator, a manager and a cashier in turn, each with the default modules of the role,
// and runs reach for those that have the reports tab: all but the cashier.
void forEachReportsRole(AppScope& scope, const std::function<void()>& reach) {
    for (const UserRole role : {UserRole::admin, UserRole::manager, UserRole::cashier}) {
        SCOPED_TRACE(toName(role).toStdString());
        // The same id with another role and no sign-out between, so the tabs have to follow the
        // role and modules alone.
        scope.auth().updateUser(UserViewModel{"u1", "Ana", role, defaultModules(role), {}, {}});
        const bool reaches = role != UserRole::cashier;
        // Checked for the cashier too: the tab must be missing there, not merely skipped by the
        // test.
        EXPECT_EQ(scope.rootView()->tabRoutes().contains(routes::reports), reaches);
        if (reaches)
            reach();
    }
}

// Administrators and managers reach the audit log and the recommendations in the reports tab by default.
TEST_F(AppScopeTest, TheAuditLogAndTheRecommendationsAreReportsSectionsOfAdministratorsAndManagers) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    forEachReportsRole(scope, [&] {
        EXPECT_TRUE(showReportsSection(scope, window, routes::auditLog, "auditFilterBar"));
        EXPECT_TRUE(showReportsSection(scope, window, routes::recommendations, "recommendationsPage"));
    });
}

// The summary is the reports' first section, and the inventory report is reached from it. A section's page
// is the same object when the module comes back to it.
TEST_F(AppScopeTest, TheReportViewsAreTheFirstSectionsOfTheReportsTab) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    forEachReportsRole(scope, [&] {
        scope.rootView()->tabs()->activateRoute(routes::reports);
        QQuickItem* reports = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (reports = window.find("reportsView")) != nullptr; }, test::loadedWaitMs));
        // An empty list gives an empty string here instead of an access out of range, and the
        // comparison then fails with a readable message.
        EXPECT_EQ(reports->property("routes").toStringList().value(0), routes::reportsSummary);
        // A QPointer turns null when its object is deleted, so the checks further down can tell a
        // kept page from a destroyed one without touching a dead pointer.
        QPointer<QQuickItem> summary;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (summary = window.find("reportsSummaryPage")) != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(showReportsSection(scope, window, routes::reportsInventory, "inventoryStockTable"));
        QPointer<QQuickItem> inventory = window.find("inventoryStockTable");
        // Leads away from the inventory as well, so by now two pages have been left and both must
        // still exist.
        EXPECT_TRUE(showReportsSection(scope, window, routes::reportsSales, "salesConcentration"));
        EXPECT_TRUE(summary && inventory) << "a page switched away from is kept";
        EXPECT_TRUE(summary && !summary->isVisible());
        reports->setProperty("activeIndex", 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return summary && summary->isVisible(); }, test::loadedWaitMs));
        // The same address as before, so the page was shown again and not built a second time.
        EXPECT_EQ(window.find("reportsSummaryPage"), summary.data());
        EXPECT_TRUE(showReportsSection(scope, window, routes::reportsInventory, "inventoryStockTable"));
        EXPECT_EQ(window.find("inventoryStockTable"), inventory.data());
        // Back to the first section, so the next role starts where the checks expect it.
        reports->setProperty("activeIndex", 0);
    });
}

// On a narrow window the sections are a strip of chips; the open section's chip scrolls into sight, also
// for the last section, far past the strip's width.
TEST_F(AppScopeTest, TheOpenSectionsChipIsInSightOnANarrowWindow) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    window.window()->resize(400, 800);
    ASSERT_TRUE(showReportsSection(scope, window, routes::reportsSummary, "reportsSummaryPage"));
    QQuickItem* reports = window.find("reportsView");
    QQuickItem* strip = window.find("subNavigationChips");
    ASSERT_TRUE(reports && strip);
    const int last = reports->property("labels").toStringList().size() - 1;
    // The last section comes first, so the strip has to scroll all the way forward; then the first
    // one, which takes it all the way back.
    for (const int index : {last, 0}) {
        SCOPED_TRACE(index);
        reports->setProperty("activeIndex", index);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto* content = strip->property("contentItem").value<QQuickItem*>();
                // Only the chip marked as selected counts. The others may lie outside the strip at
                // any time.
                for (QQuickItem* chip : content->childItems()) {
                    if (chip->objectName() != "destinationChip" || !chip->property("selected").toBool())
                        continue;
                    // The chip's rectangle in the strip's own coordinates, where 0 to the strip's
                    // width is in sight. A chip cut off on the left has a negative left edge, one
                    // cut off on the right ends beyond the width.
                    const QRectF shown =
                        chip->mapRectToItem(strip, QRectF(0, 0, chip->width(), chip->height()));
                    return shown.left() >= 0 && shown.right() <= strip->width();
                }
                // No chip is selected yet, so the condition is asked again until the time limit.
                return false;
            }, test::loadedWaitMs));
    }
    reports->setProperty("activeIndex", 0);
    window.window()->resize(900, 800);
}

// Administrators and managers choose "Finanzas" among the reports' sections and see its tiles and charts.
TEST_F(AppScopeTest, TheFinanceReportIsChosenByItsNameInTheReportsTab) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    forEachReportsRole(scope, [&] {
        ASSERT_TRUE(showReportsSection(scope, window, routes::reportsSummary, "reportsSummaryPage"));
        QQuickItem* reports = window.find("reportsView");
        // The label is compared in Spanish, as the user reads it, and the route at the same index
        // must be the finance one. A missing label gives -1, for which value() returns an empty
        // string, so the comparison fails.
        const int finance = reports->property("labels").toStringList().indexOf("Finanzas");
        EXPECT_EQ(reports->property("routes").toStringList().value(finance), routes::reportsFinance);
        EXPECT_TRUE(showReportsSection(scope, window, routes::reportsFinance, "kpiFinanceMargin"));
        // Waits for a second item of the page, the one for a period without returns, since this
        // data folder holds no sales or returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("returnsNone") != nullptr; }, test::loadedWaitMs));
        reports->setProperty("activeIndex", 0);
    });
}

// The dashboard is the first root tab of every role whose default modules hold it, also on a return from
// another tab; a waiter has none.
TEST_F(AppScopeTest, TheDashboardIsTheFirstTabOfTheRolesThatHaveIt) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // The waiter comes last and is the case without a dashboard; its round ends after the check
    // that the tab is missing.
    for (const UserRole role : {UserRole::admin, UserRole::manager, UserRole::cashier, UserRole::waiter}) {
        SCOPED_TRACE(toName(role).toStdString());
        scope.auth().updateUser(UserViewModel{"u1", "Ana", role, defaultModules(role), {}, {}});
        const QStringList tabs = scope.rootView()->tabRoutes();
        if (role == UserRole::waiter) {
            EXPECT_FALSE(tabs.contains(routes::dashboard));
            continue;
        }
        ASSERT_FALSE(tabs.isEmpty());
        EXPECT_EQ(tabs.first(), routes::dashboard);
        scope.rootView()->tabs()->activateRoute(routes::dashboard);
        QQuickItem* page = nullptr;
        // After the first role a page of this name may exist already, so finding it is not enough
        // and it has to be visible too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (page = window.find("dashboardPage")) && page->isVisible(); },
                                    10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("totalCard") != nullptr; }, 10000));
        // Leaving for another tab hides the page but keeps it, so the pointer found above is still
        // good for the checks that follow.
        scope.rootView()->tabs()->activateRoute(routes::comandas);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isVisible(); }, test::loadedWaitMs));
        // Hidden also means idle: the page's dashboard object must drop its active flag on leaving
        // and raise it again on return.
        EXPECT_FALSE(page->property("dashboard").value<QObject*>()->property("active").toBool());
        scope.rootView()->tabs()->activateRoute(routes::dashboard);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, test::loadedWaitMs));
        EXPECT_TRUE(page->property("dashboard").value<QObject*>()->property("active").toBool());
    }
}

// The dashboard lists the exchange rates of this PC's currencies against the base: the card was never given
// them and stayed hidden although other currencies existed.
TEST_F(AppScopeTest, TheDashboardShowsTheExchangeRatesOfTheOtherCurrencies) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // Waited for, so both rows are stored before the dashboard is looked at. They carry is_base 0,
    // which makes them the other currencies the card is to list.
    QCoro::waitFor(scope.database().database().run([](Connection& connection) {
        connection.execute(
            QStringLiteral("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) VALUES "
                           "('eur', 'EUR', 'Euro', 1.1, '€', 0), ('gbp', 'GBP', 'Libra', 1.25, '£', 0)"));
    }));
    scope.rootView()->tabs()->activateRoute(routes::dashboard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("totalCard") != nullptr; }, 10000));
    QQuickItem* root = window.window()->contentItem();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::ScreenHarness::findText(root, currentL10n().sTasasDeCambio()) != nullptr; }, test::loadedWaitMs));
    // Title and codes are searched for from the window's content item, so they count wherever on
    // the page the card has placed them.
    for (const char* code : {"EUR", "GBP"})
        EXPECT_TRUE(test::ScreenHarness::findText(root, QString::fromLatin1(code))) << code;
}

// A scope whose update checks ask the server's "/version.json"; the scopes made after it ask nobody.
std::unique_ptr<AppScope> scopeCheckingUpdatesAt(const LocalHttpServer& server, const QString& folder) {
    // The scope has to take the address while it is being constructed, because the variable is
    // pointed elsewhere right after. The server must live as long as the scope, since the checks
    // come later.
    qputenv("BRIXO_UPDATE_MANIFEST_URL", server.url(QStringLiteral("/version.json")).toEncoded());
    auto scope = std::make_unique<AppScope>(folder);
    qputenv("BRIXO_UPDATE_MANIFEST_URL", "http://127.0.0.1:9/version.json");
    return scope;
}

// The module tabs and the management sections show their features' pages; the profile opens over the
// root layout; an available update opens the update dialog.
TEST_F(AppScopeTest, ModulePagesLoadThroughTheirRoutes) {
    // The update check below finds a newer version on this server.
    LocalHttpServer updateServer;
    LocalHttpServer::Response manifest;
    // A version far above the application's own, so the check reports an update whatever version
    // the build carries.
    manifest.body = R"({"latestVersion":"99.0.0"})";
    updateServer.serve(QStringLiteral("/version.json"), manifest);
    // The server is declared before the scope and is therefore destroyed after it, so an update
    // check can't outlive the server it asks.
    const std::unique_ptr<AppScope> owned = scopeCheckingUpdatesAt(updateServer, m_dir.path());
    AppScope& scope = *owned;
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));

    scope.rootView()->tabs()->activateRoute(routes::management);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("usersList") != nullptr; }, test::loadedWaitMs));
    QQuickItem* management = window.find("managementView");
    ASSERT_NE(management, nullptr);
    // Switches the section by route, as the index depends on what the user may see.
    management->setProperty("activeIndex",
                            management->property("routes").toStringList().indexOf(routes::areas));
    // The users page stays built, hidden, while the module is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.find("usersList")->isVisible(); }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("areasCount") != nullptr; }, test::loadedWaitMs));

    // Switches to another tab with sections of its own; the helper waits until the turns table is
    // there.
    EXPECT_TRUE(showReportsSection(scope, window, routes::workingTurnsHistory, "turnsTable"));

    scope.rootView()->tabs()->activateRoute(routes::comandas);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("boardFilterBar") != nullptr; }, test::loadedWaitMs));

    // A single call has to do two things: bring up the settings tab and select the contact section
    // in it. That is why the active index is compared with the position of the contact route.
    scope.rootView()->openSupport();
    QQuickItem* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return settings->property("activeIndex").toInt() ==
                   settings->property("routes").toStringList().indexOf(routes::contact);
        }, test::loadedWaitMs));

    scope.rootView()->openProfile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("userProfilePage") != nullptr; }, test::loadedWaitMs));
    QQuickItem* back = window.find("backButton");
    ASSERT_NE(back, nullptr);
    // The profile is a route over the root layout, so the back button must take it off the stack
    // again.
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scope.router()->contains(routes::userProfile); }, test::loadedWaitMs));

    // A new avatar reaches the sign-in state and the bars without a new sign-in.
    int signIns = 0;
    // Connected only now, long after the user was set, so the count starts at 0 and grows only if
    // the new avatar is announced as a sign-in.
    QObject::connect(&scope.auth(), &AuthSession::authStateChanges, [&signIns] { ++signIns; });
    scope.profile()->avatarChanged(QStringLiteral("user_u1.png"));
    EXPECT_EQ(scope.auth().userNow()->avatarPath, QStringLiteral("user_u1.png"));
    EXPECT_EQ(scope.rootView()->userAvatarPath(), QStringLiteral("user_u1.png"));
    EXPECT_EQ(signIns, 0);

    // With the automatic download off, the status stays at available, which is the state in which
    // the dialog offers the update.
    scope.updates().setAutoUpdateEnabled(false);
    QCoro::waitFor(scope.updates().checkForUpdates());
    ASSERT_EQ(scope.updates().status(), UpdateStatus::available);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countTexts(window.window()->contentItem(), currentL10n().updateAvailableTitle()) == 1; }, test::loadedWaitMs));
}

// The update dialog and banner over the root page, as a cashier and as an administrator: a check finding
// 1.5.0 opens the dialog, which follows the automatic download; Minimize closes it, the banner goes with the
// next progress report, and the dialog opens again at ready. Two checks finding 1.5.0 open it twice.
TEST_F(AppScopeTest, UpdateDialogAndBannerFollowAnUpdateFromTheShell) {
    // The application's own version has to lie below the 1.5.0 of the manifest, or the check would
    // find nothing new. The setting is global to the process.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
    LocalHttpServer updateServer;
    LocalHttpServer::Response installer;
    // The server sends 1,500,000 of 3,000,000 bytes and then holds the connection. Progress
    // therefore stops at 1.5 / 3 = 0.5, which gives the test a steady "50%" to look at until it
    // releases the rest.
    installer.body = QByteArray(3'000'000, 'x');
    installer.bodyBytesSent = 1'500'000;
    installer.end = LocalHttpServer::Response::End::Hold;
    LocalHttpServer::Response manifest;
    // The digest is that of the whole body and not of the half sent at first, so it fits only once
    // the held part has arrived.
    manifest.body = QStringLiteral(R"({"latestVersion":"1.5.0","downloadUrls":{"windows":"%1"},)"
                                   R"("sha256":{"windows":"%2"}})")
                        .arg(updateServer.url(QStringLiteral("/setup.exe")).toString(),
                             QString::fromLatin1(
                                 QCryptographicHash::hash(installer.body, QCryptographicHash::Sha256).toHex()))
                        .toUtf8();
    updateServer.serve(QStringLiteral("/version.json"), manifest);
    const std::unique_ptr<AppScope> owned = scopeCheckingUpdatesAt(updateServer, m_dir.path());
    AppScope& scope = *owned;
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    window.window()->resize(900, 800);
    UpdateNotifier& updates = scope.updates();
    const QString shots = qEnvironmentVariable("BRIXO_SCREENSHOT_DIR", m_dir.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);

    for (const UserRole role : {UserRole::cashier, UserRole::admin}) {
        SCOPED_TRACE(toName(role).toStdString());
        scope.auth().updateUser(UserViewModel{"u1", "Ana", role, defaultModules(role), {}, {}});
        QObject* dialog = nullptr;
        // The dialog is looked up again for each role. It is a child object of the root page and
        // not a visual item, hence findChild on the page.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* root = window.find("rootPage");
                return root && (dialog = root->findChild<QObject*>(QStringLiteral("updateDialog")));
            }, test::loadedWaitMs));
        auto visible = [&] { return dialog->property("visible").toBool(); };
        QQuickItem* banner = window.find("updateBanner");
        ASSERT_NE(banner, nullptr);

        // Set up anew for each role, so that this round's download stops halfway as well.
        updateServer.serve(QStringLiteral("/setup.exe"), installer);
        updates.setAutoUpdateEnabled(true);
        // Started without waiting for it, because the automatic download that follows stays held
        // halfway until the test releases it further down.
        spawn(updates.checkForUpdates());
        // Both conditions together: the dialog has opened by itself, and the download has reached
        // the point where the server holds it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible() && updates.progress() >= 0.5; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return test::ScreenHarness::findText(window.window()->contentItem(),
                                                       QStringLiteral("Descargando... 50%")); }, test::loadedWaitMs));
        EXPECT_TRUE(banner->isVisible());
        EXPECT_GT(banner->height(), 0);
        if (role == UserRole::admin)
            window.window()->grabWindow().save(QDir(shots).filePath(QStringLiteral("update_root_dialog_900.png")));

        QQuickItem* minimize = test::ScreenHarness::findNamed(window.window()->contentItem(),
                                                              QStringLiteral("updateAction_minimize"));
        ASSERT_NE(minimize, nullptr);
        QMetaObject::invokeMethod(minimize, "clicked");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !visible(); }, test::loadedWaitMs));
        EXPECT_TRUE(banner->isVisible()) << "the banner goes with the next state change";
        // The pictures are taken for one role only; the loop runs twice, and the second set would
        // overwrite the first.
        if (role == UserRole::admin) {
            for (const char* mode : {"light", "dark"}) {
                BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
                for (const int width : {400, 900, 1280}) {
                    window.window()->resize(width, 800);
                    QTest::qWait(150);
                    window.window()->grabWindow().save(QDir(shots).filePath(
                        QStringLiteral("update_banner_%1_%2.png").arg(width).arg(QLatin1String(mode))));
                }
            }
            // Back to the theme and size the rest of the round starts from, after the last picture
            // left the window dark and 1280 wide.
            BrixoTheme::instance()->setMode(QStringLiteral("light"));
            window.window()->resize(900, 800);
        }

        // Empty until the first report, then fixed to what the banner showed at that moment. The
        // comparison below fails for an empty value too, so a download that reports nothing does
        // not pass.
        std::optional<bool> bannerAtNextReport;
        // Qt calls directly connected slots in the order in which they were connected. This one
        // comes after those of the window, so it sees the banner as they have left it.
        const QMetaObject::Connection reports = QObject::connect(&updates, &UpdateNotifier::stateChanged, [&] {
            if (!bannerAtNextReport)
                bannerAtNextReport = banner->isVisible();
        });
        updateServer.releaseHeld();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updates.status() == UpdateStatus::ready && visible(); }, 10000));
        // The lambda refers to locals of this round, so the connection must go before they do.
        QObject::disconnect(reports);
        EXPECT_EQ(bannerAtNextReport, false);
        EXPECT_EQ(banner->height(), 0);
        EXPECT_TRUE(test::ScreenHarness::findText(window.window()->contentItem(), currentL10n().commonInstall()));

        // Later, then two checks without the automatic download: the dialog opens for each.
        updates.setAutoUpdateEnabled(false);
        // Each pass first puts the update off, which closes the dialog and returns the status to
        // idle, and then checks again. The same version found twice has to open the dialog twice.
        for (int check = 0; check < 2; ++check) {
            QQuickItem* later = test::ScreenHarness::findNamed(window.window()->contentItem(),
                                                               QStringLiteral("updateAction_later"));
            ASSERT_NE(later, nullptr);
            QMetaObject::invokeMethod(later, "clicked");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !visible(); }, test::loadedWaitMs));
            EXPECT_EQ(updates.status(), UpdateStatus::idle);
            QCoro::waitFor(updates.checkForUpdates());
            EXPECT_EQ(updates.status(), UpdateStatus::available);
            EXPECT_TRUE(QTest::qWaitFor(visible, test::loadedWaitMs)) << "check " << check;
        }
        // Puts the update off once more, so the next role starts with a closed dialog.
        QQuickItem* later = test::ScreenHarness::findNamed(window.window()->contentItem(),
                                                           QStringLiteral("updateAction_later"));
        ASSERT_NE(later, nullptr);
        QMetaObject::invokeMethod(later, "clicked");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !visible(); }, test::loadedWaitMs));
    }
}

// The settings destination by role: its seven tabs open on the general settings, whose page is built once
// and kept; without the module neither the destination nor the route's guard lets a user in.
TEST_F(AppScopeTest, TheSettingsModuleOpensOnGeneralForThoseGivenItAndKeepsItsPages) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // The labels below are compared in Spanish. The write is not waited for; the next line waits
    // for its effect instead, which is what the labels depend on.
    storeSetting(scope, QStringLiteral("locale"), QStringLiteral("es"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentL10n().commonCancel() == u"Cancelar"; }, test::loadedWaitMs));

    // The module is added to the manager's defaults to show that the module decides here and not
    // the role.
    QList<BrixoModules> managerWithSettings = defaultModules(UserRole::manager);
    managerWithSettings.append(BrixoModules::settings);
    const struct {
        const char* name;
        UserRole role;
        QList<BrixoModules> modules;
        bool reaches;
    } cases[] = {
        {"admin", UserRole::admin, defaultModules(UserRole::admin), true},
        {"manager given settings", UserRole::manager, managerWithSettings, true},
        {"cashier", UserRole::cashier, defaultModules(UserRole::cashier), false},
    };
    // Labels and icons are in the order of the tabs, so the entries at one position belong
    // together: the first is "General" with "tune".
    const QStringList labels{"General", "Ticket", "Servidor", "Datos", "Manual", "Soporte", "Legal"};
    const QStringList icons{"tune", "receipt_long", "dns", "storage", "menu_book", "support_agent", "policy"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.auth().updateUser(UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), c.role, c.modules, {}, {}});
        ASSERT_EQ(scope.rootView()->tabRoutes().contains(routes::settings), c.reaches);
        // The guards answer through a callback, possibly later. An empty optional means that no
        // answer has come yet, which a plain bool could not tell from a refusal.
        std::optional<bool> admitted;
        scope.router()->runGuards(routes::settings, [&admitted](bool through) { admitted = through; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return admitted.has_value(); }, test::loadedWaitMs));
        EXPECT_EQ(*admitted, c.reaches);
        // Without the module there is no tab to open; the missing tab and the refused route have
        // been checked by now.
        if (!c.reaches)
            continue;
        scope.rootView()->tabs()->activateRoute(routes::settings);
        QQuickItem* settings = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, test::loadedWaitMs));
        EXPECT_EQ(settings->property("labels").toStringList(), labels);
        QStringList shownIcons;
        // Each entry is a list of names, of which the first is compared.
        for (const QVariant& pair : settings->property("icons").toList())
            shownIcons.append(pair.toStringList().front());
        EXPECT_EQ(shownIcons, icons);
        EXPECT_EQ(settings->property("fadeDuration").toInt(), 300);
        // Asserted, since the steps below go from section 0 to 1 and back and would mean nothing
        // from another start. The first case leaves the view at 0 for the second.
        ASSERT_EQ(settings->property("activeIndex").toInt(), 0);
        QQuickItem* general = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (general = window.find("generalSettingsView")) != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(general->isVisible());

        settings->setProperty("activeIndex", 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !general->isVisible(); }, test::loadedWaitMs));
        settings->setProperty("activeIndex", 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return general->isVisible(); }, test::loadedWaitMs));
        // The same pointer as before the switch, so the page was hidden and shown again, not
        // rebuilt.
        EXPECT_EQ(window.find("generalSettingsView"), general);
    }
}

// The save dialog of the page that shows this item.
QObject* pageDialog(QQuickItem* item) {
    // Climbs from the item towards the root and stops at the first level where a child owns a save
    // dialog, so the dialog nearest to the item wins. A null item skips the loop and gives a null
    // result.
    for (; item != nullptr; item = item->parentItem()) {
        for (QQuickItem* child : item->childItems()) {
            // Direct children only. A deep search would, from an ancestor high up, also find the
            // dialog of some other page.
            if (auto* dialog = child->findChild<QObject*>("saveFileDialog", Qt::FindDirectChildrenOnly))
                return dialog;
        }
    }
    return nullptr;
}

// The turns history's table menu exports through the application's save dialog: the workbook holds the
// rows in display order, the PDF proposes its dated name, a cancel writes nothing and a missing folder
// shows the table's error snackbar.
TEST_F(AppScopeTest, TheTurnsHistoryExportsFromTheReportsTab) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    QCoro::waitFor(scope.database().database().run([](Connection& connection) {
        connection.execute(QStringLiteral(
            "INSERT INTO users (id, name, password) VALUES ('w1', 'Berta', 'x'), ('w2', 'Carla', 'x')"));
        // Turn t1 lasts 1772354700 - 1772352000 = 2700 s, which is 45 minutes. Turn t2 starts
        // 86400 s, one day, after t1 and has no end, so it is still open and comes first when the
        // latest start leads.
        connection.execute(QStringLiteral(
            "INSERT INTO working_turns (id, opened_by_user_id, start_time, end_time, initial_cash, "
            "accumulated_sales) VALUES ('t1', 'w1', 1772352000, 1772354700, 0, 120.5), "
            "('t2', 'w2', 1772438400, NULL, 0, 0)"));
    }));
    ASSERT_TRUE(showReportsSection(scope, window, routes::workingTurnsHistory, "turnsTable"));
    // Exports are asked for on the table's model, the object behind the table's menu, so the menu
    // itself need not be opened.
    auto* table =
        qobject_cast<SortableTableModel*>(window.find("turnsTable")->property("model").value<QObject*>());
    ASSERT_NE(table, nullptr);
    // The export takes the rows that the model holds, so both must have arrived before the first
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 2; }, test::loadedWaitMs));

    // The page's save dialog opens for each request; the user's answer is the next location, none meaning a
    // cancel. The answer goes to the requests as the dialog's would.
    QTemporaryDir folder;
    // The answer for the next request. It is captured by reference, so what exportTo sets just
    // before an export is what the handler below gives back.
    std::optional<QString> location;
    QStringList suggested;
    bool dialogOpened = false;
    QString dialogTitle;
    QObject::connect(scope.saveFiles(), &SaveFileRequests::requested, &window.engine(),
                     [&](int request, const QString&, const QUrl& file) {
                         suggested.append(file.fileName());
                         // Answers on the next turn of the event loop and not inside the signal,
                         // so the page's own handler has had its turn and the dialog can be seen
                         // open. The request number is copied, as the parameter is gone by then.
                         QTimer::singleShot(0, [&, request] {
                             QObject* dialog = pageDialog(window.find("turnsTable"));
                             dialogOpened = dialog != nullptr && dialog->property("visible").toBool();
                             if (dialog != nullptr)
                                 dialogTitle = dialog->property("title").toString();
                             // An empty URL stands for a cancelled dialog.
                             scope.saveFiles()->answer(request,
                                                       location ? QUrl::fromLocalFile(*location) : QUrl());
                         });
                     });
    // Runs one export to its end and returns the error message. An empty string means success or a
    // cancel; it also comes back after a timeout, but then the expectation inside has already
    // failed.
    const auto exportTo = [&](std::optional<QString> path, int format) {
        location = std::move(path);
        // Both spies exist before the export starts, so a signal sent straight away is not missed.
        QSignalSpy finished(table, &SortableTableModel::exportFinished);
        QSignalSpy failed(table, &SortableTableModel::exportFailed);
        table->exportAs(format);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.at(0).at(0).toString();
    };

    const QString workbook = folder.filePath(QStringLiteral("turnos.xlsx"));
    EXPECT_EQ(exportTo(workbook, SortableTableModel::Xls), QString());
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(dialogTitle, currentL10n().saveExcelDialogTitle());
    QFile file(workbook);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const test::XlsxSheet sheet = test::readFirstSheet(file.readAll());
    const AppLocalizations& texts = currentL10n();
    const QStringList headers{texts.sUsuario(),  texts.rangeStart(),    texts.sFin(),
                              texts.sDuracion(), texts.productStatus(), texts.sVentas()};
    // Column 0 becomes "A1" and column 5 "F1". The check of "G1" after the loop shows that no
    // seventh column follows.
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(sheet.cells.value(QChar('A' + column) + QStringLiteral("1")).value, headers[column]);
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("G1")));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).value, "Carla") << "the latest start first";
    EXPECT_EQ(sheet.cells.value(QStringLiteral("C2")).value, QString()) << "an open turn has no end";
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A3")).value, "Berta");
    // The type "n" marks a number, so the end of the closed turn is stored as a value a
    // spreadsheet can calculate with and not as text.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("C3")).type, "n");

    EXPECT_EQ(exportTo(folder.filePath(QStringLiteral("turnos.pdf")), SortableTableModel::Pdf), QString());
    EXPECT_EQ(suggested.last(), "turnos_" + QDate::currentDate().toString(Qt::ISODate) + ".pdf");
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("turnos.pdf"))));

    EXPECT_EQ(exportTo(std::nullopt, SortableTableModel::Pdf), QString());
    // The two files are the workbook and the PDF from above, so a cancelled export has added
    // nothing.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "a cancelled dialog writes nothing";

    // The subfolder does not exist and the export is not to create it, so writing fails and the
    // message comes back.
    const QString failure =
        exportTo(folder.filePath(QStringLiteral("missing/turnos.xlsx")), SortableTableModel::Xls);
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return countTexts(window.window()->contentItem(), failure) == 1; }, test::loadedWaitMs))
        << failure.toStdString();
}

// The visible items whose name begins so.
int countNamedFrom(QQuickItem* item, const QString& prefix) {
    // Stops at a hidden item as countTexts does, so tiles on a page that was built earlier but is
    // not showing are not counted.
    if (!item->isVisible())
        return 0;
    int count = item->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countNamedFrom(child, prefix);
    return count;
}

// An administrator reaches the data tab through the settings destination and sees the 21 data sets; a
// cashier, without the settings module, has no settings destination.
TEST_F(AppScopeTest, TheDataTabIsASettingsSectionOfUsersWithTheSettingsModule) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // Starts with the user who must not get there, on a root layout first shown to an
    // administrator, so the settings tab has to disappear again.
    scope.auth().updateUser(
        UserViewModel{"u2", "Caja", UserRole::cashier, defaultModules(UserRole::cashier), {}, {}});
    EXPECT_FALSE(scope.rootView()->tabRoutes().contains(routes::settings));
    // Shows where the missing tab comes from: the cashier's default modules do not contain the
    // settings.
    EXPECT_FALSE(defaultModules(UserRole::cashier).contains(BrixoModules::settings));

    scope.auth().updateUser(everyModule());
    ASSERT_TRUE(scope.rootView()->tabRoutes().contains(routes::settings));
    scope.rootView()->tabs()->activateRoute(routes::settings);
    QQuickItem* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, test::loadedWaitMs));
    settings->setProperty("activeIndex",
                          settings->property("routes").toStringList().indexOf(routes::dataManagement));
    // The number has to be exact. A data set too many fails as well, once the time limit has
    // passed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countNamedFrom(window.window()->contentItem(), QStringLiteral("tile_")) == 21; },
        10000));
}

// An administrator opens the settings destination, then "Ticket", and sees the elements and the sample
// ticket; a cashier, without the settings module, reaches neither.
TEST_F(AppScopeTest, TheTicketTabIsASettingsSectionOfUsersWithTheSettingsModule) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    scope.auth().updateUser(
        UserViewModel{"u2", "Caja", UserRole::cashier, defaultModules(UserRole::cashier), {}, {}});
    EXPECT_FALSE(scope.rootView()->tabRoutes().contains(routes::settings));
    std::optional<bool> admitted;
    // The tab is a section of the settings module: that module's guard keeps it.
    scope.router()->runGuards(routes::settings, [&admitted](bool through) { admitted = through; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return admitted.has_value(); }, test::loadedWaitMs));
    EXPECT_FALSE(*admitted);

    scope.auth().updateUser(everyModule());
    // The same root layout, now for an administrator, has to offer the tab again before it can be
    // activated.
    scope.rootView()->tabs()->activateRoute(routes::settings);
    QQuickItem* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, test::loadedWaitMs));
    // Looked up by route; the label at the same position is then compared, which also fails when
    // the route is missing, since value(-1) is an empty string.
    const int ticketTab = settings->property("routes").toStringList().indexOf(routes::ticketSettings);
    EXPECT_EQ(settings->property("labels").toStringList().value(ticketTab), "Ticket");
    settings->setProperty("activeIndex", ticketTab);
    QQuickItem* tiles = nullptr;
    // The list has to be visible and not merely built, as pages that have been opened are kept
    // while hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tiles = window.find("elementsList")) && tiles->isVisible(); }, 10000));
    QQuickItem* preview = window.find("ticketPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("elementTile_thankYouMessage") != nullptr; }, test::loadedWaitMs));
}

// The value of a row of the status screen.
QString statusRow(const Window& window, const char* row) {
    // A missing row or value gives an empty text, so a caller can poll this while the screen is
    // still being built.
    QQuickItem* item = window.find(row);
    QQuickItem* value = item ? test::ScreenHarness::findNamed(item, QStringLiteral("rowValue")) : nullptr;
    return value ? value->property("text").toString() : QString();
}

// The server tab: an administrator, and a cashier given the settings module, reach the status screen
// through the settings destination; a manager with its default modules has no settings destination.
TEST_F(AppScopeTest, TheServerTabIsASettingsSectionOfThoseGivenTheSettingsModule) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    scope.auth().updateUser(UserViewModel{"u3", "Gerente", UserRole::manager, defaultModules(UserRole::manager), {}, {}});
    EXPECT_FALSE(scope.rootView()->tabRoutes().contains(routes::settings));

    // A cashier with one module added, against a manager with none, shows that the tab depends on
    // the module and not on the rank of the role.
    QList<BrixoModules> cashierWithSettings = defaultModules(UserRole::cashier);
    cashierWithSettings.append(BrixoModules::settings);
    const struct {
        const char* name;
        UserViewModel user;
    } cases[] = {
        {"cashier given settings", UserViewModel{"u2", "Caja", UserRole::cashier, cashierWithSettings, {}, {}}},
        {"admin", everyModule()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.auth().updateUser(c.user);
        ASSERT_TRUE(scope.rootView()->tabRoutes().contains(routes::settings));
        scope.rootView()->tabs()->activateRoute(routes::settings);
        QQuickItem* settings = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, test::loadedWaitMs));
        settings->setProperty("activeIndex", settings->property("routes").toStringList().indexOf(routes::syncMode));
        QQuickItem* status = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (status = window.find("syncModeView")) != nullptr && status->isVisible(); }, 10000));
        // No server has been started in this test so far, so the chip must read as stopped for
        // both users.
        EXPECT_EQ(window.find("statusChip")->property("text").toString(), currentL10n().sDetenido());
    }

    // Stopped, then running with two devices, at three widths in both themes.
    const QString shots = qEnvironmentVariable("BRIXO_SCREENSHOT_DIR", m_dir.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    // Held by pointer because the handlers below keep a reference to their socket. Sockets stored
    // in the vector itself would have to move when it grows.
    std::vector<std::unique_ptr<QWebSocket>> devices;
    // The first pass photographs the stopped server and starts it at its end; the second then
    // finds it running.
    for (const char* phase : {"stopped", "running"}) {
        for (const char* mode : {"light", "dark"}) {
            BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
            QTest::qWait(300);
            for (const int width : {400, 900, 1280}) {
                window.window()->resize(width, 800);
                QTest::qWait(50);
                window.window()->grabWindow().save(QDir(shots).filePath(
                    QStringLiteral("sync_mode_%1_%2_%3.png").arg(QLatin1String(phase)).arg(width).arg(QLatin1String(mode))));
            }
        }
        // True only in the first pass. Afterwards the list holds the two devices, so the server is
        // not started again.
        if (devices.empty()) {
            QCoro::waitFor(scope.syncServer()->start());
            for (const char* device : {"Caja 2", "Barra"}) {
                devices.push_back(std::make_unique<QWebSocket>());
                QWebSocket& socket = *devices.back();
                // The greeting can go out only once the connection stands, hence the handler. It
                // names the device and gives it an id of its own, so the server counts two
                // devices.
                QObject::connect(&socket, &QWebSocket::connected, [&socket, device] {
                    socket.sendTextMessage(SyncMessageV2::hello(QStringLiteral("client_1"), QString::fromLatin1(device),
                                                                QString::fromLatin1(device) + QStringLiteral("-id"))
                                               .encode());
                });
                // The port is read after the server has started, when the one in use is known.
                socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(scope.syncServer()->port())));
            }
            // Two devices out of a limit of 20. The loop must not go on to the pictures of the
            // second phase before both are counted.
            ASSERT_TRUE(QTest::qWaitFor([&] { return statusRow(window, "clientsRow") == u"2 / 20"; }, 10000))
                << statusRow(window, "clientsRow").toStdString();
        }
    }
    // The theme object is shared by the process, and the last round left it dark.
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    QCoro::waitFor(scope.syncServer()->stop());
}

// A server PC as a new shop uses it: the first administrator is asked for once, on the fresh file only.
TEST_F(AppScopeTest, AServerPcReachesItsModulesOnAFreshFileAndAgainAfterARestart) {
    const QString name = QStringLiteral("Jefa");
    const QString password = QStringLiteral("secret1");
    {
        // The inner block is the first run. Its scope and window are gone before the second scope
        // opens the same folder, as at a real restart.
        AppScope scope(m_dir.path());
        Window window;
        scope.start();
        chooseServerMode(window);

        auto* setup = routeModel<AdminSetupPageModel>(window, "AdminSetupRoute");
        ASSERT_NE(setup, nullptr) << "no first-administrator page on a fresh file";
        setup->form()->nameControl()->setValue(name);
        setup->form()->passwordControl()->setValue(password);
        setup->form()->confirmPasswordControl()->setValue(password);
        // Name, password and repeated password are filled in and must be enough to enable the
        // button.
        ASSERT_TRUE(setup->canCreate());
        setup->createAdmin();
        signIn(window, name, password);
        EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
        // The set-up page is off the stack once the administrator has signed in, so going back
        // can't lead to a second first administrator.
        EXPECT_FALSE(window.find("AdminSetupRoute"));
        // The signed-in user's carts are being built: the scope goes only once they are, as the
        // application's one scope outlives every build.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
    }

    // The stored server mode is resumed at launch: the sign-in page shows with the server running.
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    // No mode is chosen in this run: the sign-in page can show only because the stored one was
    // read and resumed.
    ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr);
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::server);
    EXPECT_TRUE(scope.syncServer()->isRunning());
    // The file has a user by now, so the question for a first administrator must not come up
    // again.
    EXPECT_FALSE(scope.router()->contains(routes::adminSetup));
    signIn(window, name, password);
    EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
    EXPECT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
}

// Ctrl+Shift+D in the settings module opens the administrator tools over the root layout, and back
// returns; the route keeps the settings module's guard and its own, so nobody else gets there.
TEST_F(AppScopeTest, TheAdministratorToolsOpenFromTheSettingsModuleForAdministratorsOnly) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    // Keyboard shortcuts reach only an active window, so the key press below would otherwise go
    // nowhere.
    window.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    QStringList notices;
    QObject::connect(scope.notifications(), &NotificationCenter::notice,
                     [&notices](const QString& message) { notices.append(message); });
    // Goes through the settings tab first, because the shortcut belongs to that module. A failed
    // assertion leaves only the lambda; the checks after the call then fail in turn.
    const auto openWithShortcut = [&] {
        scope.rootView()->tabs()->activateRoute(routes::settings);
        QQuickItem* settings = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (settings = window.find("settingsView")) && settings->isVisible(); }, test::loadedWaitMs));
        QTest::keyClick(window.window(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    };

    openWithShortcut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("adminDebugView") != nullptr; }, test::loadedWaitMs));
    // The tools lie on top of the root layout and do not replace it, which is what the back button
    // relies on.
    EXPECT_EQ(scope.router()->names(), (QStringList{routes::root, routes::adminDebug}));
    // A real click at the button's place, so it also has to be reachable and not covered.
    ASSERT_TRUE(test::ScreenHarness::click(
        *window.window(), window.find("adminDebugPage")->findChild<QQuickItem*>("backButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.router()->names() == QStringList{routes::root}; }, test::loadedWaitMs));
    EXPECT_TRUE(notices.isEmpty());

    QList<BrixoModules> managerWithSettings = defaultModules(UserRole::manager);
    managerWithSettings.append(BrixoModules::settings);
    // This user passes the settings guard and can press the shortcut, but is no administrator, so
    // the route's own guard has to refuse.
    scope.auth().updateUser(UserViewModel{"u3", "Gerente", UserRole::manager, managerWithSettings, {}, {}});
    openWithShortcut();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return notices == QStringList{currentL10n().errUnauthorized()}; }, test::loadedWaitMs));
    // The reverse case: the right role without the module. There is no settings tab from which to
    // use the shortcut, so the request goes to the root view directly.
    QList<BrixoModules> adminWithoutSettings = defaultModules(UserRole::admin);
    adminWithoutSettings.removeAll(BrixoModules::settings);
    scope.auth().updateUser(UserViewModel{"u1", "Ana", UserRole::admin, adminWithoutSettings, {}, {}});
    scope.rootView()->openAdminTools();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(notices.value(1), currentL10n().errUnauthorized());
    // Time for a page that was let in by mistake to arrive; the stack must still hold the root
    // alone.
    QTest::qWait(200);
    EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
}

// A factory reset from the tools screen of a server PC: nobody signed in, the server stopped, no user, an
// empty preference store, and the start-up page; server mode then asks for the first administrator again.
TEST_F(AppScopeTest, AFactoryResetLeadsBackToTheFirstStartOfAServerPc) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    createFirstAdmin(window, QStringLiteral("Jefa"), QStringLiteral("secret1"));
    signIn(window, QStringLiteral("Jefa"), QStringLiteral("secret1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
    ASSERT_TRUE(scope.syncServer()->isRunning());
    // Made by hand, as no avatar was stored in this test. Its absence at the end then shows that
    // the reset has cleared it.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("avatars")));
    // A precondition: if nothing had been stored before, the empty store at the end would prove
    // nothing.
    ASSERT_FALSE(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).allKeys().isEmpty());

    // Gathers whatever the reset announces. The list has to stay empty, since an error would
    // arrive this way.
    QStringList notices;
    QObject::connect(scope.notifications(), &NotificationCenter::notice,
                     [&notices](const QString& message) { notices.append(message); });
    scope.rootView()->openAdminTools();
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = window.find("deleteAllDataButton")) && button->isVisible(); }, test::loadedWaitMs));
    ASSERT_TRUE(test::ScreenHarness::click(*window.window(), button));
    // The confirmation is an object owned by the view and not a visual child, so it is found
    // through findChild.
    QObject* dialog = window.find("adminDebugView")->findChild<QObject*>(QStringLiteral("deleteAllDataDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
    // Past the opening transition, which scales the buttons.
    QTest::qWait(400);
    ASSERT_TRUE(test::ScreenHarness::click(
        *window.window(), test::ScreenHarness::findText(dialog->property("contentItem").value<QQuickItem*>(),
                                                        currentL10n().sEliminarTodo())));

    // The reset stops the server, signs out, clears the data and only then leads back to the
    // start, so the wait is longer than for a plain page change.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scope.router()->names() == QStringList{routes::startupMode}; }, 10000))
        << scope.router()->names().join(u' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.factoryReset().state() == FactoryReset::Idle; }, test::loadedWaitMs));
    EXPECT_EQ(notices, QStringList());
    EXPECT_FALSE(scope.auth().userNow().has_value());
    EXPECT_FALSE(scope.syncServer()->isRunning());
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::local);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("avatars"))));
    // The database file is there while the user's data is not: the counts below are taken from an
    // empty but usable file.
    EXPECT_TRUE(QFileInfo::exists(databaseFile()));
    EXPECT_EQ(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).allKeys(), QStringList());
    // The table name is joined into the statement because SQL parameters can stand for values
    // only, not for names. The callers pass fixed names.
    const auto count = [&](const char* table) {
        return scope.database().database().runSync([table](Connection& c) {
            return std::get<qint64>(c.select(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).front().value(0));
        });
    };
    EXPECT_EQ(count("users"), 0);
    EXPECT_EQ(count("audit_logs"), 0);
    // Categories and payment methods are the rows a fresh file comes with, so they have to be back
    // after the reset, unlike users and log entries.
    EXPECT_EQ(count("expense_categories"), 16);
    EXPECT_EQ(count("payment_methods"), 3);

    // The same way as the first time. It works only if the reset has left no user and no stored
    // mode behind.
    createFirstAdmin(window, QStringLiteral("Nueva"), QStringLiteral("secret2"));
    signIn(window, QStringLiteral("Nueva"), QStringLiteral("secret2"));
    EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
    EXPECT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
}

// At the counter, a paid sale's ticket that no printer took is offered in the save dialog as
// "ticket_" + its id + ".pdf"; a share that fails shows its error in the counter's snackbar.
TEST_F(AppScopeTest, APaidSaleWithoutAPrinterOffersItsTicketInTheSaveDialog) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    createFirstAdmin(window, QStringLiteral("Jefa"), QStringLiteral("secret1"));
    signIn(window, QStringLiteral("Jefa"), QStringLiteral("secret1"));
    // The payment below goes through the signed-in user's cart, so that cart has to be finished
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
    // The failure text at the end is compared in Spanish. The write is waited for, and then the
    // change of language itself.
    QCoro::waitFor(storeSetting(scope, QStringLiteral("locale"), QStringLiteral("es")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentL10n().commonCancel() == u"Cancelar"; }, test::loadedWaitMs));
    QCoro::waitFor(scope.workingTurn()->openTurn(0, std::nullopt));
    QCoro::waitFor(scope.database().database().run([](Connection& connection) {
        connection.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                                          "VALUES ('pan', 'Pan', 'pan', 10, 2.5)"));
    }));
    // The view model repeats the row stored above, with the same id, price and stock, because
    // addToCart takes a product as the counter's list would give it.
    ProductViewModel bread;
    bread.id = bread.name = bread.code = QStringLiteral("pan");
    bread.unitaryPriceSell = 2.5;
    bread.stock = 10;

    scope.rootView()->tabs()->activateRoute(routes::pos);
    QQuickItem* counter = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (counter = window.find("posView")) != nullptr; }, 10000));
    // The flow is an object inside the counter's view. Using it directly leaves out the payment
    // dialog, whose result is the map built below.
    auto* flow = counter->findChild<PosPaymentFlow*>();
    ASSERT_NE(flow, nullptr);

    // A printer this PC may have is declined, as a user closing the choice would.
    QObject::connect(scope.printerChoices(), &PrinterChoiceRequests::requested, &window.engine(),
                     [&scope](int request, const QStringList&) {
                         // Answered on the next turn of the event loop, outside the signal that
                         // asks. The empty answer stands for no printer, which leaves the save
                         // dialog as the way out.
                         QTimer::singleShot(0, [&scope, request] { scope.printerChoices()->answer(request, {}); });
                     });
    QTemporaryDir folder;
    // Where the next ticket is to go. The handler reads it when it answers, so pay() has to set it
    // before it confirms.
    QString location;
    QStringList offered;
    QObject::connect(scope.ticketShares(), &SaveFileRequests::requested, &window.engine(),
                     [&](int request, const QString&, const QUrl& file) {
                         offered.append(file.fileName());
                         QTimer::singleShot(0, [&, request] {
                             scope.ticketShares()->answer(request, QUrl::fromLocalFile(location));
                         });
                     });
    // An exact cash payment for one bread: 2.5 paid against a price of 2.5 leaves a change of 0.
    // The empty values mean no evidence and no other currency.
    const QVariantMap cash{{QStringLiteral("method"), QStringLiteral("cash")},
                           {QStringLiteral("amountPaid"), 2.5},
                           {QStringLiteral("change"), 0.0},
                           {QStringLiteral("evidence"), QVariant()},
                           {QStringLiteral("currencyId"), QVariant()},
                           {QStringLiteral("exchangeRate"), QVariant()}};
    const auto pay = [&](const QString& path) {
        location = path;
        ASSERT_TRUE(QCoro::waitFor(scope.cart()->addToCart(bread)));
        // Counts the offers before confirming, so the second payment waits for its own dialog and
        // is not content with the first one.
        const int before = offered.size();
        flow->confirm(cash);
        ASSERT_TRUE(QTest::qWaitFor([&] { return offered.size() > before; }, 10000));
    };

    pay(folder.filePath(QStringLiteral("vale.pdf")));
    // Read while there is only one sale, so the first row is the one just paid and its id can be
    // compared with the file name offered.
    const QString saleId = QCoro::waitFor(scope.database().database().run([](Connection& connection) {
        return std::get<QString>(connection.select(QStringLiteral("SELECT id FROM sales")).front().value(0));
    }));
    EXPECT_EQ(offered.last(), "ticket_" + saleId + ".pdf");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(location); }, test::loadedWaitMs));

    // Made after the first payment, so it gathers failures of the second only.
    QSignalSpy failures(flow, &PosPaymentFlow::failed);
    // The target folder does not exist, so the sale goes through and the sharing of its ticket is
    // what fails.
    pay(folder.filePath(QStringLiteral("missing/vale.pdf")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, test::loadedWaitMs));
    const QString failure = failures.front().front().toString();
    // Only the beginning is compared, as the rest of the message is the cause given by the system.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("No se pudo imprimir el vale: "))) << failure.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return countTexts(window.window()->contentItem(), failure) == 1; }, test::loadedWaitMs));
}

// The mode a start-up page stores is in the settings file for the next run, which starts in it; going back
// from the sign-in page to the start-up mode page stops the server and removes the keys.
TEST_F(AppScopeTest, TheStartupPagesStoreTheModeInTheSettingsFile) {
    const QString name = QStringLiteral("Jefa");
    const QString password = QStringLiteral("secret1");
    // Makes a new QSettings for each call, so the value is looked up afresh every time and not
    // remembered from an earlier state.
    const auto stored = [] { return QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).value(QStringLiteral("sync_mode_name")); };
    {
        AppScope scope(m_dir.path());
        Window window;
        scope.start();
        createFirstAdmin(window, name, password);
        ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr);
    }
    // Read after the first scope has gone, so this is what the next run will find.
    EXPECT_EQ(stored().toString(), "server");
    EXPECT_EQ(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).value(QStringLiteral("sync_mode")).toInt(), 1);

    AppScope scope(m_dir.path());
    // The stored mode is not in force yet: a new scope begins in local mode and takes up the
    // stored one during start(), as the check after it shows.
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::local);
    Window window;
    scope.start();
    auto* signInPage = routeModel<AuthPageModel>(window, "AuthRoute");
    ASSERT_NE(signInPage, nullptr);
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::server);
    // Leaves the sign-in page the way its back button does, which also gives up the chosen mode.
    signInPage->back();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.router()->names() == QStringList{routes::startupMode}; }, 10000))
        << scope.router()->names().join(", ").toStdString();
    // An invalid value means that the key is gone, not merely emptied. It may go a little after
    // the page has changed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stored().isValid(); }, test::loadedWaitMs));
    EXPECT_FALSE(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).contains(QStringLiteral("sync_mode")));
    EXPECT_FALSE(scope.syncServer()->isRunning());
}

// A client PC as a shop sets it up: the setup page connects to the server PC on 127.0.0.1, a manager signs
// in through it and the replica takes the server's rows; a payment-method edit reaches the server as a
// command; signing out ends the link and forgets the server.
TEST_F(AppScopeTest, AClientPcSignsInThroughItsServerAndWritesThroughIt) {
    // The server PC's own database, separate from the client's file in the test folder. Both sides
    // run in this process, but what one knows of the other goes through the socket.
    test::DaoTestDatabase serverFile;
    // The password is stored as its hash, as the sign-in compares against one, while the test
    // types the plain text on the page.
    serverFile.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('m1', 'Marta', ?, 'manager')"),
                       {PasswordHasher::hash(QStringLiteral("clave1"))});
    serverFile.execute(QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES ('m1g', 'm1', 'management')"));
    serverFile.addArea(QStringLiteral("a1"), QStringLiteral("Terraza"));
    WebSocketServerOptions options;
    // Port 0 lets the system pick a free one, so tests running side by side don't collide. The
    // number is read from the server after its start.
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    WebSocketServer server(serverFile.app(), std::move(options));
    server.start();
    // One of the payment methods a fresh file already holds. Its id is remembered to find the same
    // row on the server after the edit.
    const QString method = std::get<QString>(
        serverFile.scalar(QStringLiteral("SELECT id FROM payment_methods ORDER BY sort_order LIMIT 1")));
    const auto stored = [] { return QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).value(QStringLiteral("sync_mode_name")); };

    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    test::connectToServer(window, server.port());
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::client);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().toString() == "client"; }, test::loadedWaitMs));
    EXPECT_EQ(scope.commandGateways().kind(), CommandGatewayProvider::Kind::client);

    signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
    ASSERT_TRUE(scope.signIn()->userNow());
    EXPECT_EQ(scope.signIn()->userNow()->name, "Marta");
    // Reads the client's own file. Whatever turns up there must have come from the server, as
    // nothing else has written it.
    const auto replica = [&scope](const QString& sql) {
        return QCoro::waitFor(scope.database().database().run(
            [sql](Connection& connection) { return connection.select(sql).front().value(0); }));
    };
    EXPECT_EQ(std::get<QString>(replica(QStringLiteral("SELECT name FROM areas WHERE id = 'a1'"))), "Terraza");
    // The one user is Marta from the server. On the client no administrator of its own has been
    // set up.
    EXPECT_EQ(std::get<qint64>(replica(QStringLiteral("SELECT COUNT(*) FROM users"))), 1);

    // Only the label is given; it is the one change the command carries.
    PaymentMethodModel::Changes renamed;
    renamed.label = QStringLiteral("Efectivo en caja");
    QString failure;
    // A lambda with captures would be destroyed while its coroutine still runs, so everything
    // comes in as parameters, which the coroutine keeps. The failure text is a reference, which
    // holds because waitFor blocks until the coroutine is done.
    QCoro::waitFor([](PaymentMethodCommands& commands, QString id, PaymentMethodModel::Changes changes,
                      QString& failure) -> QCoro::Task<> {
        try {
            co_await commands.updatePaymentMethod(std::move(id), std::move(changes));
        } catch (const std::exception& error) {
            // Turned into text, so the expectation below prints the reason instead of the test
            // ending in an exception.
            failure = QString::fromUtf8(error.what());
        }
    }(*scope.paymentMethodCommands(), method, renamed, failure));
    EXPECT_EQ(failure, QString());
    const auto serverLabel = [&] {
        return std::get<QString>(serverFile.scalar(QStringLiteral("SELECT label FROM payment_methods WHERE id = ?"), {method}));
    };
    // Asks the server's database and not the client's, since the point is that the edit went
    // through the server.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverLabel() == "Efectivo en caja"; }, test::loadedWaitMs)) << serverLabel().toStdString();
    // One entry for one edit: the command was carried out once and not repeated by the link.
    EXPECT_EQ(std::get<qint64>(serverFile.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM sync_logs WHERE entity_type = 'paymentMethod'"))),
              1);

    QCoro::waitFor(scope.signIn()->logout());
    EXPECT_FALSE(scope.syncClient().hasClient());
    EXPECT_EQ(scope.syncClient().state(), SyncClientState::disconnected);
    // The client is cut off at once, but the server learns of it through its own socket, so its
    // list is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.currentClients().empty(); }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stored().isValid(); }, test::loadedWaitMs));
    EXPECT_FALSE(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).contains(QStringLiteral("sync_server_url")));
    server.stop();
}

// The inventory tab by role: admins and managers reach the movements and the waste records with their
// default modules, a cashier only once given the inventory module.
TEST_F(AppScopeTest, InventoryListsAreReachedByTheRolesThatHaveTheModule) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, test::loadedWaitMs));

    // Adds the module to the cashier's defaults; the last case is the same role without it.
    QList<BrixoModules> cashierWithInventory = defaultModules(UserRole::cashier);
    cashierWithInventory.append(BrixoModules::inventory);
    const struct {
        const char* name;
        UserRole role;
        QList<BrixoModules> modules;
        bool reaches;
    } cases[] = {
        {"admin", UserRole::admin, defaultModules(UserRole::admin), true},
        {"manager", UserRole::manager, defaultModules(UserRole::manager), true},
        {"cashier given inventory", UserRole::cashier, cashierWithInventory, true},
        {"cashier", UserRole::cashier, defaultModules(UserRole::cashier), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.auth().updateUser(UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), c.role, c.modules, {}, {}});
        // An assertion and not an expectation, because the steps below would activate a tab that
        // does not exist.
        ASSERT_EQ(scope.rootView()->tabRoutes().contains(routes::stocks), c.reaches);
        if (!c.reaches)
            continue;
        scope.rootView()->tabs()->activateRoute(routes::stocks);
        QQuickItem* stocks = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (stocks = window.find("stocksView")) != nullptr; }, test::loadedWaitMs));
        // Routes and labels are parallel lists, so an index found in one is valid in the other.
        const QStringList sections = stocks->property("routes").toStringList();
        stocks->setProperty("activeIndex", sections.indexOf(routes::stockMovements));
        // This data folder holds no movements, so the page must come up with its empty state.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("movementsEmpty") != nullptr; }, test::loadedWaitMs));
        stocks->setProperty("activeIndex", sections.indexOf(routes::mermas));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("mermas_create") != nullptr; }, test::loadedWaitMs));
        const QStringList labels = stocks->property("labels").toStringList();
        // A section that is missing gives the index -1, and value() turns that into an empty text,
        // so the comparison fails instead of reading out of range.
        EXPECT_EQ(labels.value(sections.indexOf(routes::purchases)), "Compras");
        EXPECT_EQ(labels.value(sections.indexOf(routes::returns)), "Devoluciones");
        stocks->setProperty("activeIndex", sections.indexOf(routes::purchases));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("purchasesEmpty") != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(window.find("purchases_create"));
        stocks->setProperty("activeIndex", sections.indexOf(routes::returns));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("returnsEmpty") != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(window.find("returns_create"));
        // Back to the first section, so the next role has to make each change of section itself.
        stocks->setProperty("activeIndex", 0);
    }
}

bool shown(const Window& window, const char* name) {
    // Stricter than finding the item: pages from an earlier role or section may still exist while
    // hidden, and those must not count.
    QQuickItem* item = window.find(name);
    return item && item->isVisible();
}

// Expenses, fixed expenses and expense categories are management sections and transactions a reports one:
// admins and managers reach all four with their default modules, a cashier given the management module the
// expenses and the fixed expenses.
// A fresh file comes with its default categories.
TEST_F(AppScopeTest, ExpensesCategoriesAndTransactionsAreReachedByTheRolesThatHaveTheirModules) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    QList<BrixoModules> cashierWithManagement = defaultModules(UserRole::cashier);
    cashierWithManagement.append(BrixoModules::management);
    const struct {
        const char* name;
        UserRole role;
        QList<BrixoModules> modules;
        // Whether the role has the reports tab, and with it the transactions. A cashier given only
        // the management module does not.
        bool reports;
    } cases[] = {
        {"admin", UserRole::admin, defaultModules(UserRole::admin), true},
        {"manager", UserRole::manager, defaultModules(UserRole::manager), true},
        {"cashier given management", UserRole::cashier, cashierWithManagement, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.auth().updateUser(UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), c.role, c.modules, {}, {}});
        ASSERT_TRUE(scope.rootView()->tabRoutes().contains(routes::management));
        scope.rootView()->tabs()->activateRoute(routes::management);
        QQuickItem* management = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (management = window.find("managementView")) != nullptr; }, test::loadedWaitMs));
        // Read again for each role, as the sections on offer, and with them the indexes, can
        // differ.
        const QStringList sections = management->property("routes").toStringList();
        management->setProperty("activeIndex", sections.indexOf(routes::expenses));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "expensesEmpty"); }, test::loadedWaitMs));
        EXPECT_TRUE(window.find("expenses_create"));
        // Fixed expenses: no role check beyond the module's.
        const int fixedSection = int(sections.indexOf(routes::fixedExpenses));
        EXPECT_EQ(management->property("labels").toStringList().value(fixedSection), currentL10n().sGastosFijos());
        management->setProperty("activeIndex", fixedSection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "fixedExpensesEmpty"); }, test::loadedWaitMs));
        EXPECT_TRUE(window.find("fixed_expenses_create"));
        // The categories are left out for the cashier, who reaches the two kinds of expenses only.
        if (c.role != UserRole::cashier) {
            management->setProperty("activeIndex", sections.indexOf(routes::expenseCategories));
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "expenseCategoriesCount"); }, test::loadedWaitMs));
        }
        management->setProperty("activeIndex", 0);
        // Checked in both directions, so a reports tab that appeared for the cashier would fail
        // too.
        EXPECT_EQ(scope.rootView()->tabRoutes().contains(routes::reports), c.reports);
        if (c.reports) {
            EXPECT_TRUE(showReportsSection(scope, window, routes::transactions, "transactionsEmpty"));
        }
    }
}

// Suppliers and customers are management sections of administrators and managers; a cashier with the
// default modules has no management tab.
TEST_F(AppScopeTest, SuppliersAndCustomersAreManagementSectionsOfAdministratorsAndManagers) {
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, test::loadedWaitMs));
    for (const UserRole role : {UserRole::admin, UserRole::manager, UserRole::cashier}) {
        SCOPED_TRACE(toName(role).toStdString());
        scope.auth().updateUser(UserViewModel{"u1", "Ana", role, defaultModules(role), {}, {}});
        // Only the cashier's default modules lack the management tab; the other two roles run
        // through the whole round.
        const bool reaches = role != UserRole::cashier;
        ASSERT_EQ(scope.rootView()->tabRoutes().contains(routes::management), reaches);
        if (!reaches)
            continue;
        scope.rootView()->tabs()->activateRoute(routes::management);
        QQuickItem* management = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (management = window.find("managementView")) != nullptr; }, test::loadedWaitMs));
        const QStringList sections = management->property("routes").toStringList();
        const QStringList labels = management->property("labels").toStringList();
        // The names are compared with the current language's texts and not with fixed words, so
        // this holds in any language the test runs in.
        EXPECT_EQ(labels.value(int(sections.indexOf(routes::suppliers))), currentL10n().sProveedores());
        EXPECT_EQ(labels.value(int(sections.indexOf(routes::customers))), currentL10n().sClientes());
        management->setProperty("activeIndex", sections.indexOf(routes::suppliers));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("suppliersEmpty") != nullptr; }, test::loadedWaitMs));
        // With the list empty, the button for a new supplier still has to be there.
        EXPECT_TRUE(window.find("suppliers_create"));
        management->setProperty("activeIndex", sections.indexOf(routes::customers));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("customersEmpty") != nullptr; }, test::loadedWaitMs));
        EXPECT_TRUE(window.find("customers_create"));
        management->setProperty("activeIndex", 0);
    }
}

// The help pages as each role reaches them from the user menu, the drawer and the settings tabs.
class HelpRoadsTest : public AppScopeTest, public ::testing::WithParamInterface<AppLanguage> {};

// The whole journey runs once per language, and the code of the language becomes part of the
// test's name. The pages' titles are compared with the texts of that language.
INSTANTIATE_TEST_SUITE_P(Languages, HelpRoadsTest,
                         ::testing::Values(AppLanguage::es, AppLanguage::ja, AppLanguage::de),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

// The cart's work for the new user is left to settle before the next step, which may change the user again.
void signInAs(AppScope& scope, UserRole role) {
    scope.auth().updateUser(
        UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), role, defaultModules(role), {}, {}});
    QTest::qWait(300);
}

QQuickItem* waitShown(const Window& window, const char* name) {
    // The item comes back only if it has been found and is visible within five seconds, otherwise
    // null. A result other than null can therefore be taken as showing.
    QQuickItem* item = nullptr;
    return QTest::qWaitFor([&] { return (item = window.find(name)) != nullptr && item->isVisible(); }, 5000)
               ? item
               : nullptr;
}

// The user menu's entry in a wide window, the drawer's in a narrow one, each opened by its button.
void chooseManual(const Window& window, bool drawer) {
    // The width decides which of the two buttons there is: 500 has the drawer's, 1280 the user
    // menu's.
    window.window()->setWidth(drawer ? 500 : 1280);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up again on each try, as the layout may still be changing after the new
            // width.
            button = window.find(drawer ? "menuButton" : "userMenuButton");
            return button && button->isVisible();
        }, test::loadedWaitMs));
    QMetaObject::invokeMethod(button, "clicked");
    // The drawer's tiles are among the root page's children, the menu's entries among the button's.
    QObject* owner = drawer ? static_cast<QObject*>(window.find("rootPage")) : button;
    QObject* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (entry = owner->findChild<QObject*>(drawer ? "drawerManual" : "manualItem")) != nullptr; }, test::loadedWaitMs));
    // A tile announces a press as clicked, a menu entry as triggered, so the signal depends on the
    // way taken.
    QMetaObject::invokeMethod(entry, drawer ? "clicked" : "triggered");
}

void showSettingsSection(const Window& window, const QString& route) {
    // If the view does not show, the assertion leaves only this helper. The caller's own wait for
    // the page then fails as well.
    QQuickItem* settings = waitShown(window, "settingsView");
    ASSERT_NE(settings, nullptr);
    settings->setProperty("activeIndex", settings->property("routes").toStringList().indexOf(route));
}

TEST_P(HelpRoadsTest, TheManualLegalPagesAndSupportAreReachedAsEachRoleMay) {
    // Set before the scope is built, so the first texts are in this language already.
    setCurrentLanguage(GetParam());
    // Outlives the scope, whose notices it gathers.
    QStringList notices;
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    // The user is in place before the root layout is pushed, so the layout is first built for an
    // administrator and not for nobody.
    signInAs(scope, UserRole::admin);
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, test::loadedWaitMs));

    for (const bool drawer : {false, true}) {
        SCOPED_TRACE(drawer ? "drawer" : "user menu");
        chooseManual(window, drawer);
        QQuickItem* manual = waitShown(window, "userManualSettingsPage");
        ASSERT_NE(manual, nullptr) << "the settings tab";
        // Inside the settings the page goes without a bar of its own, and no route is pushed: an
        // administrator gets the manual as a section, not as a separate page.
        EXPECT_FALSE(manual->property("showAppBar").toBool());
        EXPECT_FALSE(scope.router()->contains(routes::userManual));
        // Leaves the settings again, so the next way in has to open them itself.
        scope.rootView()->tabs()->activateRoute(routes::dashboard);
    }

    // The roles whose default modules lack the settings. For them the same entry has to lead to a
    // page of its own, with a bar and a back button.
    for (const UserRole role : {UserRole::manager, UserRole::cashier, UserRole::waiter, UserRole::areaWorker}) {
        SCOPED_TRACE(static_cast<int>(role));
        signInAs(scope, role);
        for (const bool drawer : {false, true}) {
            chooseManual(window, drawer);
            QQuickItem* page = waitShown(window, "userManualPage");
            ASSERT_NE(page, nullptr) << "the stand-alone page";
            EXPECT_TRUE(page->property("showAppBar").toBool());
            EXPECT_NE(test::ScreenHarness::findText(page, currentL10n().sManualDeUsuario()), nullptr);
            QMetaObject::invokeMethod(test::ScreenHarness::findNamed(page, QStringLiteral("backButton")), "clicked");
            // The route has to be off the stack before the next way in is tried, or the page found
            // there could still be the old one.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !scope.router()->contains(routes::userManual); }, test::loadedWaitMs));
            EXPECT_NE(waitShown(window, "rootPage"), nullptr);
        }
    }

    // The loop above ended with the narrow window of the drawer.
    window.window()->setWidth(1280);
    signInAs(scope, UserRole::admin);
    scope.rootView()->tabs()->activateRoute(routes::settings);
    showSettingsSection(window, routes::userManualSettings);
    EXPECT_NE(waitShown(window, "userManualSettingsPage"), nullptr);
    showSettingsSection(window, routes::contact);
    EXPECT_NE(waitShown(window, "contactView"), nullptr);
    // For each document the card that opens it, the route it adds and the page it shows.
    for (const auto& [card, route, page] : {std::tuple{"termsCard", routes::terms, "termsPage"},
                                            std::tuple{"privacyCard", routes::privacy, "privacyPage"}}) {
        showSettingsSection(window, routes::legal);
        QQuickItem* legalCard = waitShown(window, card);
        ASSERT_NE(legalCard, nullptr) << card;
        // Remembered before the document covers it, to be compared with the root page found after
        // going back.
        QQuickItem* rootPage = window.find("rootPage");
        QMetaObject::invokeMethod(legalCard, "clicked");
        QQuickItem* document = waitShown(window, page);
        ASSERT_NE(document, nullptr) << page;
        QMetaObject::invokeMethod(test::ScreenHarness::findNamed(document, QStringLiteral("backButton")), "clicked");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !scope.router()->contains(route); }, test::loadedWaitMs));
        EXPECT_EQ(window.find("rootPage"), rootPage) << "the covered page stayed alive";
        EXPECT_NE(waitShown(window, "legalView"), nullptr) << "back to the page that opened it";
    }

    // Moves away from the settings first, so that openSupport has to bring up both the tab and the
    // contact section.
    scope.rootView()->tabs()->activateRoute(routes::dashboard);
    scope.rootView()->openSupport();
    QQuickItem* settings = waitShown(window, "settingsView");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->property("activeIndex").toInt(),
              settings->property("routes").toStringList().indexOf(routes::contact));
    EXPECT_NE(waitShown(window, "contactView"), nullptr);

    // Connected only for this last step, so notices from the journey before it are not in the
    // list.
    QObject::connect(scope.notifications(), &NotificationCenter::notice,
                     [&notices](const QString& text) { notices.append(text); });
    signInAs(scope, UserRole::cashier);
    scope.rootView()->openSupport();
    // One refusal and nothing else: a cashier has no settings module, and the request for support
    // ends in the notice.
    EXPECT_EQ(notices, QStringList{AppException::unauthorized().message()});
}

} // namespace
} // namespace brixo
