/*
 * Loads the start-up pages as real QML, feeds them input through named items and checks the texts
 * and states they show. The fixture builds the services first and then publishes them to the
 * engine as "startupServices", the name that showPage() writes into each page it creates. Failures
 * are set on the fake client before the page acts, and the shared warnings list shows whether
 * loading or using a page upset the QML engine. Screenshots are written along the way.
 */
#include "auth/auth_fixture.h"
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "features/auth/startup_services.h"
#include "screen_harness.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules are not found by an import unless their plugins are pulled in like
// this, and the macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Brixo_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SessionPlugin)

namespace brixo::test {
namespace {

class StartupPagesQmlTest : public testing::Test {
protected:
    // The members below are already constructed when this body runs, so the address of services is
    // valid to publish. English is fixed because the tests compare literal texts.
    StartupPagesQmlTest() {
        setCurrentLanguage(AppLanguage::en);
        quick.engine().rootContext()->setContextProperty(QStringLiteral("startupServices"), &services);
    }

    // The page in a window, with no warning on the way.
    std::unique_ptr<QQuickWindow> showPage(const char* page) {
        // Drops what earlier pages left in the shared list, so a failure here belongs to this
        // page.
        ScreenHarness::warnings().clear();
        auto window = quick.show("import Brixo.Auth",
                                 QByteArray(page) + " { anchors.fill: parent; services: startupServices; "
                                                    "router: null; stackIndex: 0 }",
                                 {}, {900, 700});
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
        return window;
    }

    ScreenHarness quick;
    AuthScope scope;
    MemorySyncServer server;
    MemoryServerDiscovery discovery;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.operationMode};
    UserCommands users{providers, scope.auth};
    StartupServices services{scope.auth, scope.mode, scope.settings, server, scope.client, discovery, users};
};

TEST_F(StartupPagesQmlTest, EveryPageLoadsWithoutWarningsAndIsPhotographed) {
    // The window is local to the loop, so one page is destroyed before the next is loaded.
    for (const char* page : {"StartupModePage", "ClientSetupPage", "AdminSetupPage", "AuthPage"}) {
        SCOPED_TRACE(page);
        const auto window = showPage(page);
        ASSERT_TRUE(window);
        EXPECT_TRUE(ScreenHarness::screenshot(*window, QString::fromLatin1(page)));
    }
}

TEST_F(StartupPagesQmlTest, AFailedConnectionShowsItsTextOnTheClientPage) {
    const auto window = showPage("ClientSetupPage");
    ASSERT_TRUE(window);
    // Set after the page is shown and before the connection attempt, which is the step meant to
    // fail.
    scope.client.connectFailure = QStringLiteral("No connection to the server");
    auto* address = ScreenHarness::findNamed(window->contentItem(), "serverAddress");
    ASSERT_TRUE(address);
    address->setProperty("text", "192.168.1.100");
    // Setting the property from C++ is not a user edit, so the edit and the Enter key are
    // signalled by hand, in the order typing would give them.
    QMetaObject::invokeMethod(address, "textEdited");
    QMetaObject::invokeMethod(address, "accepted");
    QTest::qWait(50);
    auto* error = ScreenHarness::findNamed(window->contentItem(), "errorText");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), "No connection to the server");
    EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("ClientSetupPage_failed")));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(StartupPagesQmlTest, DifferingPasswordsShowTheirMessageAndKeepTheButtonDisabled) {
    const auto window = showPage("AdminSetupPage");
    ASSERT_TRUE(window);
    // The named item is the visible field; its "control" property is the object that holds the
    // value, so setting it there goes through the form's own validation.
    auto* form = qvariant_cast<QObject*>(
        ScreenHarness::findNamed(window->contentItem(), "nameInput")->property("control"));
    ASSERT_TRUE(form);
    form->setProperty("value", "jefa");
    qvariant_cast<QObject*>(
        ScreenHarness::findNamed(window->contentItem(), "passwordInput")->property("control"))
        ->setProperty("value", "a");
    qvariant_cast<QObject*>(
        ScreenHarness::findNamed(window->contentItem(), "confirmInput")->property("control"))
        ->setProperty("value", "b");
    // Lets the bindings on the message and the button catch up with the three values before they
    // are read.
    QTest::qWait(20);
    EXPECT_EQ(
        ScreenHarness::findNamed(window->contentItem(), "confirmInput")->property("errorText").toString(),
        "Passwords do not match");
    // isEnabled() also takes disabled parents into account, so this is the state a user would
    // meet.
    EXPECT_FALSE(ScreenHarness::findNamed(window->contentItem(), "createButton")->isEnabled());
    EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("AdminSetupPage_mismatch")));
}

} // namespace
} // namespace brixo::test
