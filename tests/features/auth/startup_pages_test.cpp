/*
 * Drives the start-up page models without QML and checks what they store, report and show. The
 * fixture joins a test database and sign-in state with fakes for settings, server and discovery,
 * and attach() connects a model to them and records its callbacks as text such as "onLogin(true)".
 * Tests set a failure text on a fake, call the model and then compare the reports with the mode,
 * the settings and the database rows. Steps that hash passwords or use the database finish later,
 * so those tests wait on the event loop.
 */
#include "auth/auth_fixture.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "features/auth/admin_setup_page_model.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/client_setup_page_model.h"
#include "features/auth/startup_mode_page_model.h"
#include "features/auth/startup_services.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Stands in for the server control: a non-empty failure makes start() throw before running
// changes, so a failed start leaves the server stopped. Neither coroutine suspends, so a caller
// gets the outcome without an event loop.
class FakeSyncServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return running; }
    QCoro::Task<> stop() override {
        running = false;
        co_return;
    }
    QCoro::Task<> start() override {
        if (!failure.isEmpty())
            throw PlainError(failure);
        running = true;
        co_return;
    }

    bool running = false;
    QString failure;
};

// Lets the base class store the server mode first and throws afterwards. The caller therefore
// faces the harder case, in which a failed call has already changed the settings and has to be
// undone.
class FailingSettings : public MemorySyncSettings {
public:
    QCoro::Task<> setServerMode() override {
        co_await MemorySyncSettings::setServerMode();
        if (!failure.isEmpty())
            throw PlainError(failure);
    }

    QString failure;
};

// Keeps a flag in place of a network search, so a test can see whether the page has started or
// stopped it.
class FakeDiscovery : public ServerDiscovery {
public:
    [[nodiscard]] std::vector<DiscoveredServer> servers() const override { return found; }
    void startDiscovery() override { running = true; }
    void stopDiscovery() override { running = false; }

    std::vector<DiscoveredServer> found;
    bool running = false;
};

// The start-up pages over the sign-in state of a real database and fakes of sync.
class StartupPagesTest : public testing::Test {
protected:
    // Starts from local mode, the state a failed choice has to come back to, and from English,
    // since the tests compare literal messages.
    StartupPagesTest() {
        setCurrentLanguage(AppLanguage::en);
        scope.mode.setLocalMode();
    }

    // The reporter is installed before the services, so a callback raised while the services are
    // being set would be recorded too. The model keeps a lambda that writes to this fixture, so it
    // must not report after the fixture is gone.
    template <class Model> void attach(Model& model) {
        model.setReporter([this](const QString& callback, bool value) {
            reports << callback + (value ? "(true)" : "(false)");
        });
        model.setServices(&services);
    }

    AuthScope scope;
    FailingSettings settings;
    FakeSyncServer server;
    FakeDiscovery discovery;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.operationMode};
    UserCommands users{providers, scope.auth};
    // Uses the fixture's own settings, server and discovery so that tests can make them fail, but
    // the client and the mode of the scope.
    StartupServices services{scope.auth, scope.mode, settings, server, scope.client, discovery, users};
    QStringList reports;
};

TEST(ValidateIpInputTest, TheFirstRuleThatAppliesGivesTheMessage) {
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::es, AppLanguage::ja}) {
        setCurrentLanguage(language);
        const AppLocalizations& t = currentL10n();
        // Built again for each language because the expected texts come from t. The octet message
        // is written out in Spanish and is expected unchanged in all three languages.
        const struct {
            const char* text;
            std::optional<QString> message;
        } cases[] = {
            {"", t.validationHostRequired()},
            {"  ", t.validationHostRequired()},
            {"1.2.3.4:5:6", t.sFormatoInvalidoUsaIpPuerto()},
            {":8080", t.sFaltaLaDireccionIp()},
            {"1.2.3", t.sLaIpDebeTener4OctetosEj192()},
            {"1.2.3.4.5", t.sLaIpDebeTener4OctetosEj192()},
            {"1.2.300.4", QStringLiteral("Octeto inválido: \"300\". Debe estar entre 0 y 255")},
            {"1..3.4", QStringLiteral("Octeto inválido: \"\". Debe estar entre 0 y 255")},
            {"1.2.3.4:", t.sPuertoInvalidoDebeEstarEntre1Y65535()},
            {"1.2.3.4:0", t.sPuertoInvalidoDebeEstarEntre1Y65535()},
            {"1.2.3.4:65536", t.sPuertoInvalidoDebeEstarEntre1Y65535()},
            {"192.168.1.100", std::nullopt},
            {"192.168.1.100:9000", std::nullopt},
        };
        for (const auto& c : cases)
            EXPECT_EQ(validateIpInput(t, QString::fromUtf8(c.text)), c.message) << c.text;
    }
    // The language is global to the process, so it is put back for the tests that follow.
    setCurrentLanguage(AppLanguage::en);
}

// Runs the same failure from two sides: the server does not start, or the settings throw after
// storing. Both have to end in local mode with no stored mode and no report.
TEST_F(StartupPagesTest, AFailedServerStartShowsItsTextAndLeavesThePcLocal) {
    for (const bool storingFails : {false, true}) {
        SCOPED_TRACE(storingFails ? "storing the mode fails" : "the start fails");
        StartupModePageModel page;
        attach(page);
        // Records the state at each change signal as "starting 'message'", so the order of updates
        // can be checked and not just the final state.
        QStringList looks;
        QObject::connect(&page, &StartupModePageModel::changed, [&] {
            looks << QStringLiteral("%1 '%2'").arg(page.starting()).arg(page.errorMessage());
        });
        (storingFails ? settings.failure : server.failure) = QStringLiteral("Port 8080 is in use");
        page.chooseServer();
        EXPECT_EQ(page.errorMessage(), "Port 8080 is in use");
        EXPECT_FALSE(page.starting()) << "both cards again";
        EXPECT_EQ(scope.mode.mode(), SyncOperationMode::local);
        // In the second pass the base class has already done its storing when the error is thrown,
        // so this holds only if the model takes the stored mode back.
        EXPECT_FALSE(settings.values().contains("sync_mode_name"));
        EXPECT_TRUE(reports.isEmpty());

        // A second tap hides the old text before it tries again.
        settings.failure.clear();
        server.failure.clear();
        looks.clear();
        page.chooseServer();
        // The first change already has starting set and the text empty, so "1 ''" shows that the
        // old message disappears before the new attempt ends.
        EXPECT_EQ(looks.value(0), "1 ''");
        EXPECT_EQ(reports, QStringList{"onModeSelected(true)"});
        EXPECT_EQ(scope.mode.mode(), SyncOperationMode::server);
        EXPECT_EQ(settings.values().value("sync_mode_name"), "server");
        reports.clear();
        // The fixture lives through both passes, so the mode and the server are returned to their
        // starting state by hand.
        scope.mode.setLocalMode();
        server.running = false;
    }
}

TEST_F(StartupPagesTest, TheClientCardStoresNothing) {
    StartupModePageModel page;
    attach(page);
    page.chooseClient();
    EXPECT_EQ(reports, QStringList{"onModeSelected(false)"});
    EXPECT_EQ(scope.mode.mode(), SyncOperationMode::client);
    // Choosing the client changes the mode in memory alone; the stored mode follows once a
    // connection succeeds, as the next test shows.
    EXPECT_TRUE(settings.values().isEmpty());
    EXPECT_FALSE(server.running);
}

TEST_F(StartupPagesTest, ATypedServerIsStoredOnlyOnceConnected) {
    // Stored before attach(), because the model reads the device name when it receives its
    // services.
    settings.setValue("sync_client_name", "Caja 1");
    auto page = std::make_unique<ClientSetupPageModel>();
    attach(*page);
    EXPECT_EQ(page->deviceName(), "Caja 1");
    EXPECT_TRUE(discovery.running);
    EXPECT_EQ(page->addressMessage(), "Enter an IP address");

    // A failed attempt stores nothing, not even a blank name.
    scope.client.connectFailure = QStringLiteral("Connection refused");
    // Spaces alone count as no name. With the failed connection this tests two ways in which the
    // stored "Caja 1" could be lost.
    page->setDeviceName("   ");
    page->setServerAddress("192.168.1.100");
    page->connectToTyped();
    EXPECT_EQ(page->errorMessage(), "Connection refused");
    EXPECT_FALSE(page->connecting());
    // Compares the whole map, so an unexpected extra key fails as well as a changed name.
    EXPECT_EQ(settings.values(), (QVariantMap{{"sync_client_name", "Caja 1"}}));
    EXPECT_TRUE(reports.isEmpty());

    scope.client.connectFailure.clear();
    page->setDeviceName(" Barra ");
    page->connectToTyped();
    EXPECT_EQ(scope.client.calls.last(), "connect ws://192.168.1.100:8080/ws");
    EXPECT_EQ(reports, QStringList{"onConnected(true)"});
    // The name " Barra " is stored without its outer spaces.
    EXPECT_EQ(settings.values().value("sync_client_name"), "Barra");
    EXPECT_EQ(settings.values().value("sync_server_name"), "Servidor (192.168.1.100:8080)");
    EXPECT_EQ(settings.values().value("sync_server_url"), "ws://192.168.1.100:8080/ws");
    EXPECT_EQ(settings.values().value("sync_mode_name"), "client");

    // Destroys the page and then runs the event loop briefly, since the stop may arrive through a
    // queued call.
    page.reset();
    QTest::qWait(10);
    EXPECT_FALSE(discovery.running) << "discovery stops once the page is gone";
}

TEST_F(StartupPagesTest, AnInvalidAddressConnectsNowhereAndAPortIsHonoured) {
    ClientSetupPageModel page;
    attach(page);
    // The last octet, 300, is above 255, so the address fails validation and the client is never
    // called.
    page.setServerAddress("10.0.0.300");
    page.connectToTyped();
    EXPECT_TRUE(scope.client.calls.isEmpty());
    page.setServerAddress(" 10.0.0.3:9000 ");
    page.connectToTyped();
    EXPECT_EQ(scope.client.calls, QStringList{"connect ws://10.0.0.3:9000/ws"});
    EXPECT_EQ(settings.values().value("sync_server_name"), "Servidor (10.0.0.3:9000)");
}

// Covers three attempts in order: a mismatch that writes nothing, the creation of the first
// administrator, and a second creation that is refused because nobody is signed in.
TEST_F(StartupPagesTest, TheFirstAdministratorGetsEveryModuleAndAHashedPassword) {
    scope.mode.setServerMode();
    AdminSetupPageModel page;
    attach(page);
    QStringList notices;
    QObject::connect(&page, &AdminSetupPageModel::notice, [&](const QString& text) { notices << text; });

    page.form()->nameControl()->setValue(" Jefa ");
    page.form()->passwordControl()->setValue("secret1");
    page.form()->confirmPasswordControl()->setValue("secret2");
    EXPECT_FALSE(page.canCreate());
    EXPECT_EQ(page.form()->confirmPasswordControl()->firstError(), "mustMatch");
    EXPECT_TRUE(page.form()->confirmPasswordControl()->touched()) << "the mismatch shows at once";
    // Called although canCreate() is false, to show that the model itself refuses and does not
    // rely on a disabled button.
    page.createAdmin();
    EXPECT_EQ(scope.db.count("users"), 0);

    page.form()->confirmPasswordControl()->setValue("secret1");
    ASSERT_TRUE(page.canCreate());
    page.createAdmin();
    // The hash and the insert finish outside this call, so the report is awaited before the rows
    // are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(reports, QStringList{"onSetup(true)"});
    EXPECT_TRUE(notices.isEmpty());
    const QString id = dao::textValue(scope.db.scalar("SELECT id FROM users"));
    // The name keeps its outer spaces, unlike the device name on the client page.
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT name FROM users")), " Jefa ");
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT role FROM users")), "admin");
    const QString stored = dao::textValue(scope.db.scalar("SELECT password FROM users"));
    // The prefix "pbkdf2:100000:" takes 14 of the 143 characters, which leaves 129 for the rest. A
    // change of format shows here even if verify() still accepts it.
    EXPECT_EQ(stored.size(), 143);
    EXPECT_TRUE(stored.startsWith("pbkdf2:100000:"));
    EXPECT_TRUE(PasswordHasher::verify("secret1", stored));
    // Ordering by rowid gives the order of insertion, so both the set of modules and their
    // sequence are fixed.
    EXPECT_EQ(dao::textValue(scope.db.scalar(
                  "SELECT group_concat(module, ',') FROM (SELECT module FROM permissions WHERE user_id = ? "
                  "ORDER BY rowid)",
                  {id})),
              "dashboard,pos,inventory,reports,management,settings,comandas");
    EXPECT_EQ(scope.db.count("user_areas"), 0);
    // Creating the account does not sign it in, which is also why the second attempt below has no
    // administrator behind it.
    EXPECT_FALSE(scope.auth.userNow()) << "nobody is signed in";

    // Again, now that an administrator exists: only an administrator may create another one.
    reports.clear();
    // The form still holds the valid values of the first attempt, so the refusal comes from the
    // permission check and not from validation.
    page.createAdmin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(reports, QStringList{"onSetup(false)"});
    EXPECT_EQ(notices, QStringList{"Unauthorized"});
    EXPECT_EQ(scope.db.count("users"), 1);
}

TEST_F(StartupPagesTest, SignInStartsOnceAndReportsASuccessOnceAfterTheFrame) {
    scope.addUser("u1", "ana", PasswordHasher::hash("pw"), UserRole::admin);
    auto page = std::make_unique<AuthPageModel>();
    attach(*page);
    page->form()->control("user")->setValue("ana");
    page->form()->control("password")->setValue("pw");
    page->signIn();
    EXPECT_TRUE(page->signingIn());
    EXPECT_FALSE(page->canSignIn());
    // The second call comes while the first is still running and must be ignored; the single audit
    // row below proves it.
    page->signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.auth.signedIn(); }, test::loadedWaitMs));
    // The sign-in state changes before the page reports it. The check sits right after the wait so
    // that the event loop has no further turn in between.
    EXPECT_TRUE(reports.isEmpty()) << "not before the frame";
    QTest::qWait(20);
    EXPECT_EQ(reports, QStringList{"onLogin(true)"});
    EXPECT_EQ(scope.auditRows(), std::vector<QString>{"login auth u1 ana"}) << "one sign-in only";

    // A success that lands after the page closed reports nothing.
    reports.clear();
    scope.logout();
    // The form kept its values, so signing in again needs no new input.
    page->signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.auth.signedIn(); }, test::loadedWaitMs));
    // Closes the page in the gap between the signed-in state and the delayed report, the moment
    // when a late callback could reach a destroyed page.
    page.reset();
    QTest::qWait(20);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(StartupPagesTest, ARefusedSignInReportsFalseAndTellsTheUser) {
    scope.addUser("u1", "ana", PasswordHasher::hash("pw"), UserRole::admin);
    AuthPageModel page;
    attach(page);
    QStringList notices;
    QObject::connect(&page, &AuthPageModel::notice, [&](const QString& text) { notices << text; });
    // The trailing space makes this a different name from the stored "ana", so the sign-in is
    // refused although the password is right.
    page.form()->control("user")->setValue("ana ");
    page.form()->control("password")->setValue("pw");
    page.signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.auth.hasError(); }, test::loadedWaitMs));
    // Unlike a success, a refusal is reported by the time the error state is seen, so no extra
    // wait is needed.
    EXPECT_EQ(reports, QStringList{"onLogin(false)"});
    EXPECT_EQ(notices, QStringList{"Invalid credentials"});
    EXPECT_EQ(page.form()->control("user")->value(), "ana ") << "the values stay";
}

} // namespace
} // namespace brixo::test
