#pragma once

#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace brixo::test {

// The route's page at that width and 800 high in a window of its own, kept to the window's size, with the
// facade as its scope; none (the test failed) when the page does not load. The component is the caller's, as
// it must outlive the page.
[[nodiscard]] std::unique_ptr<QQuickWindow> showRoutePage(ScreenHarness& harness,
                                                          std::unique_ptr<QQmlComponent>& component,
                                                          const QString& route, int width, QObject* facade);

// What the tests of a list screen start from: a real file with the server's interceptor, the mode's
// repositories, this PC's user list, an administrator signed in, Spanish texts and no QML warning yet; the
// page is shown through its route with the test's facade as its scope. The light theme comes back after.
class ListScreenTest : public testing::Test {
protected:
    ListScreenTest();
    ~ListScreenTest() override;

    // "cash" for a cashier, else "admin"; named "Ana" either way.
    void signIn(UserRole role);
    // Lets the database worker and the event loop deliver what earlier calls caused.
    void settle(int rounds = 8);
    // The route's page at that width and 800 high in a window of its own; none (the test failed) when the
    // page does not load.
    [[nodiscard]] std::unique_ptr<QQuickWindow> showPage(const QString& route, int width, QObject* facade);
    [[nodiscard]] static QObject* page(QQuickWindow& window);
    // A dialog the page names by property: popups are not in the item tree.
    [[nodiscard]] static QObject* dialog(QQuickWindow& window, const char* property);
    [[nodiscard]] static QQuickItem* named(QQuickWindow& window, const char* name);

    ScreenHarness harness;
    SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    UserListState users{scope.db.app()};

private:
    std::unique_ptr<QQmlComponent> m_component;
};

} // namespace brixo::test
