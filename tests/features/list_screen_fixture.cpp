/*
 * Gives the tests of list screens their common start and their way to a shown page. showRoutePage
 * creates the page of a route with the facade as its scope and puts it into a window; showPage
 * then lets the database answers arrive before the test looks at it. The lookups page, dialog and
 * named work on that window. Language, theme and the recorded QML warnings outlast a single test,
 * so the constructor and destructor reset them.
 */
#include "list_screen_fixture.h"

#include "core/l10n/l10n.h"
#include "core/router/route_pages.h"
#include "core/theme/brixo_theme.h"

#include <QTest>

namespace brixo::test {

ListScreenTest::ListScreenTest() {
    setCurrentLanguage(AppLanguage::es);
    ScreenHarness::warnings().clear();
    signIn(UserRole::admin);
}

ListScreenTest::~ListScreenTest() {
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
}

void ListScreenTest::signIn(UserRole role) {
    auth.signIn(UserViewModel{role == UserRole::cashier ? QStringLiteral("cash") : QStringLiteral("admin"),
                              QStringLiteral("Ana"),
                              role,
                              {},
                              {},
                              {}});
}

// Each round first serves the database and then the event loop for 10 ms. Several are needed
// because an answer delivered in one round may cause a new question for the next.
void ListScreenTest::settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        scope.db.settle();
        QTest::qWait(10);
    }
}

std::unique_ptr<QQuickWindow> showRoutePage(ScreenHarness& harness, std::unique_ptr<QQmlComponent>& component,
                                            const QString& route, int width, QObject* facade) {
    component = std::make_unique<QQmlComponent>(&harness.engine(), RoutePages::pageUrl(route));
    // The scope is passed at creation, so the page's bindings find it when they are first
    // evaluated.
    auto* page = qobject_cast<QQuickItem*>(
        component->createWithInitialProperties({{QStringLiteral("scope"), QVariant::fromValue(facade)}}));
    EXPECT_TRUE(page) << component->errorString().toStdString();
    if (!page)
        return nullptr;
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(BrixoTheme::instance()->surface());
    window->resize(width, 800);
    page->setParentItem(window->contentItem());
    page->setSize(window->size());
    // Only a change of width triggers this, and the page then takes over both dimensions. A change
    // of height alone does not reach it.
    QObject::connect(window.get(), &QQuickWindow::widthChanged, page,
                     [page, w = window.get()] { page->setSize(w->size()); });
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

std::unique_ptr<QQuickWindow> ListScreenTest::showPage(const QString& route, int width, QObject* facade) {
    auto window = showRoutePage(harness, m_component, route, width, facade);
    if (window)
        settle();
    return window;
}

QObject* ListScreenTest::page(QQuickWindow& window) {
    // Relies on showRoutePage, which makes the page a child of the window's content item.
    return window.contentItem()->childItems().first();
}

QObject* ListScreenTest::dialog(QQuickWindow& window, const char* property) {
    QObject* found = page(window)->property(property).value<QObject*>();
    EXPECT_TRUE(found) << property;
    return found;
}

QQuickItem* ListScreenTest::named(QQuickWindow& window, const char* name) {
    return ScreenHarness::findNamed(window.contentItem(), QString::fromLatin1(name));
}

} // namespace brixo::test
