/*
 * Drives the real QML window inside the test process, from the start-up choice through setup and
 * sign-in to the sales counter. Window loads the main QML file and finds items by name, while the
 * free functions act on the page models behind the routes, in the order a user would meet the
 * pages. Waiting runs the event loop, which is what lets pages load. A fatal assertion in a helper
 * leaves only that helper, so a caller that depends on its result has to check for itself.
 */
#include "app_walk.h"

#include "app/app_scope.h"
#include "core/router/route_names.h"
#include "features/auth/admin_setup_page_model.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/client_setup_page_model.h"
#include "features/auth/startup_mode_page_model.h"
#include "features/pos/pos_payment_flow.h"
#include "network/discovery/discovery_network.h"
#include "screen_harness.h"

#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

namespace brixo::test {

QApplication& application() {
    // QApplication keeps references to argc and argv for its whole life, so they are static like
    // the object itself.
    static int argc = 1;
    static char name[] = "app_scope_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the QML types' singletons outlive the test and must not see it go.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The settings path holds for the whole process but does not reach QSettings objects that already
// exist, so this must come before the first of them.
OwnPreferences::OwnPreferences(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    setDiscoveryNetwork(loopbackDiscoveryNetwork());
}

Window::Window(QmlWarnings warnings) {
    if (warnings == QmlWarnings::fail) {
        // Connected before the load, so warnings raised while Main.qml is being built count too.
        // Each adds a non-fatal failure and the walk goes on.
        QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list)
                ADD_FAILURE() << "QML warning: " << warning.toString().toStdString();
        });
    }
    m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brixo/App/qml/Main.qml")));
}

// A page a loader let go is deleted later, and its views may still be building delegates on the engine: they
// must go while the engine lives, not in the next case's first event loop.
Window::~Window() {
    // Deferred deletions normally wait for an event loop; a null receiver handles those of all
    // objects now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_engine.deleteWindow();
    // Second pass for what deleting the window has itself queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickWindow* Window::window() const {
    return m_engine.window();
}

QQuickItem* Window::find(const char* name) const {
    return window() ? ScreenHarness::findNamed(window()->contentItem(), QString::fromLatin1(name)) : nullptr;
}

// Looks the item up again at each poll, so one replaced during loading is not returned stale. An
// item that exists but stays hidden for 10 seconds gives null.
QQuickItem* Window::waitShown(const char* name) const {
    QQuickItem* item = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (item = find(name)) != nullptr && item->isVisible(); }, 10000);
    return shown ? item : nullptr;
}

// True once at least one cart carries a pre-sale id; an empty list gives false.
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
    // Checked after both fields are set, so a refused form fails here and not as a 10-second
    // timeout below.
    ASSERT_TRUE(auth->canSignIn());
    auth->signIn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 10000));
}

// Returns right after asking for the account, without waiting for the next page; the caller waits
// for it.
void createFirstAdmin(const Window& window, const QString& name, const QString& password) {
    chooseServerMode(window);
    auto* setup = routeModel<AdminSetupPageModel>(window, "AdminSetupRoute");
    ASSERT_NE(setup, nullptr) << "no first-administrator page";
    setup->form()->nameControl()->setValue(name);
    setup->form()->passwordControl()->setValue(password);
    setup->form()->confirmPasswordControl()->setValue(password);
    setup->createAdmin();
}

void connectToServer(const Window& window, quint16 port) {
    auto* mode = routeModel<StartupModePageModel>(window, "StartupModeRoute");
    ASSERT_NE(mode, nullptr) << "no start-up mode page";
    mode->chooseClient();
    auto* setup = routeModel<ClientSetupPageModel>(window, "ClientSetupRoute");
    ASSERT_NE(setup, nullptr) << "no client setup page";
    setup->setManual(true);
    setup->setServerAddress(QStringLiteral("127.0.0.1:%1").arg(port));
    setup->connectToTyped();
    // Reaching the sign-in page is the proof of connection; otherwise the setup page's own error
    // is reported.
    ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr) << setup->errorMessage().toStdString();
}

// Answers each printer or file request with an empty choice, so no sale waits for a dialog. The
// zero timer delays the answer until the signal's emission has returned. The scope is captured by
// reference and must outlive pending timers. Call it once per window, since a second call would
// answer each request twice.
void declineTickets(AppScope& scope, Window& window) {
    QObject::connect(scope.printerChoices(), &PrinterChoiceRequests::requested, &window.engine(),
                     [&scope](int request, const QStringList&) {
                         QTimer::singleShot(0, [&scope, request] { scope.printerChoices()->answer(request, {}); });
                     });
    QObject::connect(scope.ticketShares(), &SaveFileRequests::requested, &window.engine(),
                     [&scope](int request, const QString&, const QUrl&) {
                         QTimer::singleShot(0, [&scope, request] { scope.ticketShares()->answer(request, {}); });
                     });
}

// Null means that the counter did not show in time or holds no payment flow.
PosPaymentFlow* showCounter(AppScope& scope, Window& window) {
    scope.rootView()->tabs()->activateRoute(routes::pos);
    QQuickItem* counter = window.waitShown("posView");
    if (!counter)
        return nullptr;
    declineTickets(scope, window);
    return counter->findChild<PosPaymentFlow*>();
}

// Change is passed on as given, not computed: for a total of 15.0 paid with 20.0 the caller
// supplies 5.0. The last three keys are present with invalid values rather than left out.
QVariantMap payment(const QString& method, double amountPaid, double change) {
    return {{QStringLiteral("method"), method},
            {QStringLiteral("amountPaid"), amountPaid},
            {QStringLiteral("change"), change},
            {QStringLiteral("evidence"), QVariant()},
            {QStringLiteral("currencyId"), QVariant()},
            {QStringLiteral("exchangeRate"), QVariant()}};
}

} // namespace brixo::test
