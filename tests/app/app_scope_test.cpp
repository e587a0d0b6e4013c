#include "app/app_scope.h"
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/router/route_names.h"
#include "core/theme/brixo_theme.h"
#include "data/migrations/migration_test_support.h"
#include "data/migrations/old_file_builder.h"
#include "features/auth/admin_setup_page_model.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/startup_mode_page_model.h"
#include "local_http_server.h"
#include "screen_harness.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QColor>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_AppPlugin)

namespace brixo {
namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "app_scope_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the QML types' singletons outlive the test and must not see it go.
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// Visible items showing exactly this text; the overlay hangs under the content item.
int countTexts(QQuickItem* item, const QString& text) {
    if (!item->isVisible())
        return 0;
    int count = item->property("text").toString() == text ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countTexts(child, text);
    return count;
}

void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name && item->isVisible())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, found);
}

// A colour with alpha as it shows over an opaque one.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Every destination label of the rail or the bar against the bar: 4.5:1, a greyed one 3:1.
void expectReadableLabels(QQuickItem* bar) {
    QList<QQuickItem*> labels;
    collectNamed(bar, QStringLiteral("navigationLabel"), labels);
    EXPECT_GT(labels.size(), 2);
    const QColor back = bar->property("color").value<QColor>();
    for (QQuickItem* label : labels) {
        const double ratio =
            test::ScreenHarness::contrastRatio(over(label->property("color").value<QColor>(), back), back);
        const bool greyed = label->property("color").value<QColor>().alphaF() < 1;
        EXPECT_GE(ratio, greyed ? 3.0 : 4.5) << label->property("text").toString().toStdString();
    }
}

// The window on the offscreen platform; every QML warning fails the test.
class Window {
public:
    Window() {
        QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                ADD_FAILURE() << "QML warning: " << warning.toString().toStdString();
        });
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brixo/App/qml/Main.qml")));
    }
    [[nodiscard]] QQuickWindow* window() const {
        return m_engine.rootObjects().isEmpty() ? nullptr
                                                : qobject_cast<QQuickWindow*>(m_engine.rootObjects().front());
    }
    // Loaded pages hang in the item tree, not always among the window's object children.
    [[nodiscard]] QQuickItem* find(const char* name) const {
        return window() ? test::ScreenHarness::findNamed(window()->contentItem(), QString::fromLatin1(name))
                        : nullptr;
    }
    QQmlEngine& engine() { return m_engine; }

private:
    QQmlApplicationEngine m_engine;
};

class AppScopeTest : public ::testing::Test {
protected:
    // The sync preferences of each case go to its own folder, never to the user's.
    // Discovery, once a page starts it, stays on 127.0.0.1.
    AppScopeTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        setDiscoveryNetwork(loopbackDiscoveryNetwork());
    }
    static void SetUpTestSuite() { application(); }
    void TearDown() override { setCurrentLanguage(AppLanguage::en); }

    [[nodiscard]] QString databaseFile() const {
        return m_dir.filePath(QLatin1String(AppDatabase::fileName));
    }

    QTemporaryDir m_dir;
};

bool waitForPhase(AppScope& scope, AppScope::Phase phase) {
    return QTest::qWaitFor([&] { return scope.phase() == phase; }, 20000);
}

struct BadFile {
    const char* name;
    std::function<void(const QString& directory)> write;
    bool bytesKeptFromTheStart;
    QString (AppLocalizations::*text)() const;
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

void writeNewerVersion(const QString& directory) {
    auto db = testing::openFile(directory);
    db->executeScript(QStringLiteral(
        "PRAGMA journal_mode = DELETE; CREATE TABLE future (x TEXT); PRAGMA user_version = 49;"));
}

void writeNotADatabase(const QString& directory) {
    QFile file(QDir(directory).filePath(QLatin1String(AppDatabase::fileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A shop's notes, not an SQLite file.\n");
}

void writeFolder(const QString& directory) {
    ASSERT_TRUE(QDir(directory).mkdir(QLatin1String(AppDatabase::fileName)));
}

// An old file whose upgrade fails at a table no step can alter.
void writeFailingUpgrade(const QString& directory) {
    testing::OldFileBuilder builder(directory);
    builder.writeVersion24();
    builder.advanceTo(25);
    builder.connection().executeScript(
        QStringLiteral("ALTER TABLE cart_items RENAME TO cart_items_data; "
                       "CREATE VIEW cart_items AS SELECT * FROM cart_items_data;"));
}

class OpenFailureTest : public AppScopeTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(OpenFailureTest, ShowsOnePageAndWritesNothingAfterwards) {
    const BadFile& bad = GetParam();
    bad.write(m_dir.path());
    const QByteArray original = testing::fileDigest(databaseFile());
    QByteArray afterFailure;
    {
        AppScope scope(m_dir.path());
        Window window;
        ASSERT_NE(window.window(), nullptr);
        scope.start();
        ASSERT_TRUE(waitForPhase(scope, AppScope::OpenFailed));
        afterFailure = testing::fileDigest(databaseFile());
        scope.firstFrameShown();
        QTest::qWait(300);

        auto* page = window.find("databaseOpenErrorPage");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(window.find("routerView")->isVisible());
        EXPECT_TRUE(scope.router()->names().isEmpty());
        // The settings can't be read: the page speaks the system's language.
        const AppLocalizations& system = l10nForLanguage(AppLanguage::system);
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
    testing::openAppDatabase(m_dir.path());
    testing::damageTable(m_dir.path(), QStringLiteral("suppliers"));
    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    ASSERT_TRUE(waitForPhase(scope, AppScope::Running));
    QTest::qWait(100);
    const QByteArray beforeCheck = testing::fileDigest(databaseFile());
    const QByteArray walBeforeCheck = testing::fileDigest(databaseFile() + QStringLiteral("-wal"));
    const testing::LogCapture log;

    scope.firstFrameShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scope.damagedFileNotice().isEmpty(); }, 10000));
    EXPECT_TRUE(scope.damagedFileNotice().contains(QDir::toNativeSeparators(databaseFile())));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countTexts(window.window()->contentItem(), scope.damagedFileNotice()) == 1; }, 2000));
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
    QTest::qWait(500);
    EXPECT_TRUE(scope.damagedFileNotice().isEmpty());
}

// Another process holds the data file's write lock. Scaled down from the product's 30 s: the open waits 3 s.
class HeldDataFileTest : public AppScopeTest {
protected:
    static constexpr BusyTimeouts timeouts{std::chrono::milliseconds(100), std::chrono::milliseconds(3000)};

    void SetUp() override {
        testing::openAppDatabase(m_dir.path());
        m_holder.start(qEnvironmentVariable("BRIXO_HOLD_DATABASE_LOCK"),
                       {databaseFile(), QStringLiteral("600000")});
        ASSERT_TRUE(m_holder.waitForReadyRead(10000)) << m_holder.readAllStandardError().toStdString();
        ASSERT_EQ(m_holder.readLine().trimmed(), "held");
        m_original = testing::fileDigest(databaseFile());
    }
    void TearDown() override {
        release();
        AppScopeTest::TearDown();
    }
    void release() {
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.phase() == AppScope::WaitingForFile; }, 1000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("databaseWaitingPage")->isVisible(); }, 1000));
    QTest::qWait(1000);
    release();
    EXPECT_TRUE(waitForPhase(scope, AppScope::Running));
    EXPECT_LT(clock.elapsed(), 3000);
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
    EXPECT_LT(clock.elapsed(), 4500) << "the open waits once, not once per request";
    EXPECT_EQ(scope.openErrorMessage(), currentL10n().databaseOpenBusy());
    QQuickItem* retry = window.find("databaseOpenRetryButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return retry->isVisible(); }, 1000));
    EXPECT_EQ(testing::fileDigest(databaseFile()), m_original);

    release();
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_TRUE(waitForPhase(scope, AppScope::Running));
    EXPECT_EQ(scope.router()->names(), QStringList{routes::startupMode});
}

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
    const QStringList stack = scope.router()->names();
    ASSERT_EQ(stack, QStringList{routes::startupMode});

    QQmlComponent probe(&window.engine());
    probe.setData("import QtQuick\nimport Brixo.L10n\nimport Brixo.Theme\n"
                  "Text { text: L10n.t.commonCancel; color: BrixoTheme.surface }",
                  QUrl());
    std::unique_ptr<QObject> text(probe.create());
    ASSERT_NE(text, nullptr) << probe.errorString().toStdString();

    storeSetting(scope, QStringLiteral("locale"), QStringLiteral("en"));
    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("light"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == u"Cancel"; }, 5000));
    const QColor light = text->property("color").value<QColor>();

    storeSetting(scope, QStringLiteral("locale"), QStringLiteral("es"));
    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("dark"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == u"Cancelar"; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return BrixoTheme::instance()->dark(); }, 5000));
    EXPECT_NE(text->property("color").value<QColor>(), light);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.window()->color() == BrixoTheme::instance()->surface(); }, 5000));
    // Texts made afterwards come in the new language too.
    EXPECT_EQ(currentL10n().commonCancel(), QStringLiteral("Cancelar"));
    EXPECT_EQ(scope.router()->names(), stack);

    storeSetting(scope, QStringLiteral("themeMode"), QStringLiteral("Dark"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !BrixoTheme::instance()->dark(); }, 5000));
}

UserViewModel everyModule() {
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find(routes::startupMode.latin1()) != nullptr; }, 5000));

    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 5000));

    const QString shots =
        qEnvironmentVariable("BRIXO_SCREENSHOT_DIR", m_dir.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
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
            window.window()->resize(w.width, 800);
            QTest::qWait(50);
            EXPECT_TRUE(window.find(w.visible)->isVisible()) << w.width;
            EXPECT_FALSE(window.find(w.hidden)->isVisible()) << w.width;
            {
                SCOPED_TRACE(std::string(mode) + " " + std::to_string(w.width));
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
    const QString notice = AppException::unauthorized().message();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return countTexts(window.window()->contentItem(), notice) == 1; }, 2000));
}

// Starts the scope and shows the root layout to a user of every module.
bool showRootPage(AppScope& scope, Window& window) {
    scope.start();
    if (!waitForPhase(scope, AppScope::Running))
        return false;
    scope.auth().updateUser(everyModule());
    scope.router()->removeWhere({routes::startupMode});
    scope.router()->push(routes::root);
    return QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 5000);
}

// Opens a section of the reports tab and answers whether the item of that name shows.
bool showReportsSection(AppScope& scope, Window& window, const QString& route, const char* shownItem) {
    scope.rootView()->tabs()->activateRoute(routes::reports);
    QQuickItem* reports = nullptr;
    if (!QTest::qWaitFor([&] { return (reports = window.find("reportsView")) != nullptr; }, 5000))
        return false;
    reports->setProperty("activeIndex", reports->property("routes").toStringList().indexOf(route));
    return QTest::qWaitFor([&] { return window.find(shownItem) != nullptr; }, 5000);
}

// Administrators and managers reach the audit log in the reports tab by default; a cashier has no reports
// tab.
TEST_F(AppScopeTest, TheAuditLogIsAReportsSectionOfAdministratorsAndManagers) {
    AppScope scope(m_dir.path());
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));
    for (const UserRole role : {UserRole::admin, UserRole::manager, UserRole::cashier}) {
        SCOPED_TRACE(toName(role).toStdString());
        scope.auth().updateUser(UserViewModel{"u1", "Ana", role, defaultModules(role), {}, {}});
        const bool reaches = role != UserRole::cashier;
        EXPECT_EQ(scope.rootView()->tabRoutes().contains(routes::reports), reaches);
        if (!reaches)
            continue;
        EXPECT_TRUE(showReportsSection(scope, window, routes::auditLog, "auditFilterBar"));
    }
}

// The module tabs and the management sections show their features' pages; the profile opens over the
// root layout; an available update opens the update dialog.
TEST_F(AppScopeTest, ModulePagesLoadThroughTheirRoutes) {
    // The update check below finds a newer version on this server.
    LocalHttpServer updateServer;
    LocalHttpServer::Response manifest;
    manifest.body = R"({"latestVersion":"99.0.0"})";
    updateServer.serve(QStringLiteral("/version.json"), manifest);
    qputenv("BRIXO_UPDATE_MANIFEST_URL", updateServer.url(QStringLiteral("/version.json")).toEncoded());
    AppScope scope(m_dir.path());
    qputenv("BRIXO_UPDATE_MANIFEST_URL", "http://127.0.0.1:9/version.json");
    Window window;
    ASSERT_TRUE(showRootPage(scope, window));

    scope.rootView()->tabs()->activateRoute(routes::management);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("usersList") != nullptr; }, 5000));
    QQuickItem* management = window.find("managementView");
    ASSERT_NE(management, nullptr);
    management->setProperty("activeIndex",
                            management->property("routes").toStringList().indexOf(routes::areas));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("usersList") == nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("areasCount") != nullptr; }, 5000));

    EXPECT_TRUE(showReportsSection(scope, window, routes::workingTurnsHistory, "turnsTable"));

    scope.rootView()->tabs()->activateRoute(routes::comandas);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("boardFilterBar") != nullptr; }, 5000));

    scope.rootView()->openSupport();
    QQuickItem* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = window.find("settingsView")) != nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return settings->property("activeIndex").toInt() ==
                   settings->property("routes").toStringList().indexOf(routes::contact);
        },
        5000));

    scope.rootView()->openProfile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("userProfilePage") != nullptr; }, 5000));
    QQuickItem* back = window.find("backButton");
    ASSERT_NE(back, nullptr);
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scope.router()->contains(routes::userProfile); }, 5000));

    // A new avatar reaches the sign-in state and the bars without a new sign-in.
    int signIns = 0;
    QObject::connect(&scope.auth(), &AuthSession::authStateChanges, [&signIns] { ++signIns; });
    scope.profile()->avatarChanged(QStringLiteral("user_u1.png"));
    EXPECT_EQ(scope.auth().userNow()->avatarPath, QStringLiteral("user_u1.png"));
    EXPECT_EQ(scope.rootView()->userAvatarPath(), QStringLiteral("user_u1.png"));
    EXPECT_EQ(signIns, 0);

    scope.updates().setAutoUpdateEnabled(false);
    QCoro::waitFor(scope.updates().checkForUpdates());
    ASSERT_EQ(scope.updates().status(), UpdateStatus::available);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countTexts(window.window()->contentItem(), currentL10n().updateAvailableTitle()) == 1; },
        2000));
}

// The model of the page a route shows, once the page is there.
template <class Model>
Model* routeModel(const Window& window, const char* route) {
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = window.find(route)) != nullptr; }, 10000))
        return nullptr;
    return page->findChild<Model*>();
}

// The signed-in user's own cart is stored, not the placeholder shown before sign-in.
bool cartBuilt(AppScope& scope) {
    const CartStateViewModel state = scope.cart()->stateForQml();
    return std::any_of(state.instances.cbegin(), state.instances.cend(),
                       [](const CartInstanceViewModel& cart) { return cart.preSaleId.has_value(); });
}

void chooseServerMode(const Window& window) {
    auto* mode = routeModel<StartupModePageModel>(window, "StartupModeRoute");
    ASSERT_NE(mode, nullptr) << "no start-up mode page";
    mode->chooseServer();
}

void signIn(const Window& window, const QString& name, const QString& password) {
    auto* auth = routeModel<AuthPageModel>(window, "AuthRoute");
    ASSERT_NE(auth, nullptr) << "no sign-in page";
    auth->form()->control(QStringLiteral("user"))->setValue(name);
    auth->form()->control(QStringLiteral("password"))->setValue(password);
    ASSERT_TRUE(auth->canSignIn());
    auth->signIn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 10000));
}

// A server PC as a new shop uses it: the first administrator is asked for once, on the fresh file only.
TEST_F(AppScopeTest, AServerPcReachesItsModulesOnAFreshFileAndAgainAfterARestart) {
    const QString name = QStringLiteral("Jefa");
    const QString password = QStringLiteral("secret1");
    {
        AppScope scope(m_dir.path());
        Window window;
        scope.start();
        chooseServerMode(window);

        auto* setup = routeModel<AdminSetupPageModel>(window, "AdminSetupRoute");
        ASSERT_NE(setup, nullptr) << "no first-administrator page on a fresh file";
        setup->form()->nameControl()->setValue(name);
        setup->form()->passwordControl()->setValue(password);
        setup->form()->confirmPasswordControl()->setValue(password);
        ASSERT_TRUE(setup->canCreate());
        setup->createAdmin();
        signIn(window, name, password);
        EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
        EXPECT_FALSE(window.find("AdminSetupRoute"));
        // The signed-in user's carts are being built: the scope goes only once they are, as the
        // application's one scope outlives every build.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
    }

    AppScope scope(m_dir.path());
    Window window;
    scope.start();
    chooseServerMode(window);
    ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr);
    EXPECT_FALSE(scope.router()->contains(routes::adminSetup));
    signIn(window, name, password);
    EXPECT_EQ(scope.router()->names(), QStringList{routes::root});
    EXPECT_TRUE(QTest::qWaitFor([&] { return cartBuilt(scope); }, 10000));
}

// The mode and server a start-up page stores are in the settings file for the next run, which still starts
// with no mode chosen; going back from the sign-in page to the start-up mode page removes them.
TEST_F(AppScopeTest, TheStartupPagesStoreTheModeInTheSettingsFile) {
    const QString name = QStringLiteral("Jefa");
    const QString password = QStringLiteral("secret1");
    const auto stored = [] { return QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).value(QStringLiteral("sync_mode_name")); };
    {
        AppScope scope(m_dir.path());
        Window window;
        scope.start();
        chooseServerMode(window);
        auto* setup = routeModel<AdminSetupPageModel>(window, "AdminSetupRoute");
        ASSERT_NE(setup, nullptr);
        setup->form()->nameControl()->setValue(name);
        setup->form()->passwordControl()->setValue(password);
        setup->form()->confirmPasswordControl()->setValue(password);
        setup->createAdmin();
        ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr);
    }
    EXPECT_EQ(stored().toString(), "server");
    EXPECT_EQ(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).value(QStringLiteral("sync_mode")).toInt(), 1);

    AppScope scope(m_dir.path());
    EXPECT_EQ(scope.syncMode()->mode(), SyncOperationMode::local);
    Window window;
    scope.start();
    chooseServerMode(window);
    auto* signInPage = routeModel<AuthPageModel>(window, "AuthRoute");
    ASSERT_NE(signInPage, nullptr);
    signInPage->back();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.router()->names() == QStringList{routes::startupMode}; }, 10000))
        << scope.router()->names().join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stored().isValid(); }, 5000));
    EXPECT_FALSE(QSettings(QStringLiteral("brixo"), QStringLiteral("brixo")).contains(QStringLiteral("sync_mode")));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 5000));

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
        ASSERT_EQ(scope.rootView()->tabRoutes().contains(routes::stocks), c.reaches);
        if (!c.reaches)
            continue;
        scope.rootView()->tabs()->activateRoute(routes::stocks);
        QQuickItem* stocks = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (stocks = window.find("stocksView")) != nullptr; }, 5000));
        const QStringList sections = stocks->property("routes").toStringList();
        stocks->setProperty("activeIndex", sections.indexOf(routes::stockMovements));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("movementsEmpty") != nullptr; }, 5000));
        stocks->setProperty("activeIndex", sections.indexOf(routes::mermas));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("mermas_create") != nullptr; }, 5000));
        stocks->setProperty("activeIndex", 0);
    }
}

} // namespace
} // namespace brixo
