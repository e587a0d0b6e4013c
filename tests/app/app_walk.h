#pragma once

#include "app/window_engine.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QVariantMap>

namespace brixo {

class AppScope;
class PosPaymentFlow;

namespace test {

// The one application of a test program that shows the application's window.
QApplication& application();

// Made before a fixture's scope reads them: the case's preferences in its own folder, discovery on 127.0.0.1.
struct OwnPreferences {
    explicit OwnPreferences(const QString& folder);
};

// Whether a QML warning fails the test: a walk that opens every popup by hand, outside the flows that fill
// them, meets warnings those flows never raise.
enum class QmlWarnings { fail, tolerate };

// The application's window on the offscreen platform.
class Window {
public:
    explicit Window(QmlWarnings warnings = QmlWarnings::fail);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    [[nodiscard]] QQuickWindow* window() const;
    // Loaded pages hang in the item tree, not always among the window's object children.
    [[nodiscard]] QQuickItem* find(const char* name) const;
    // A shown item of that name, waited for; null when none shows.
    QQuickItem* waitShown(const char* name) const;
    QQmlEngine& engine() { return m_engine; }

private:
    WindowEngine m_engine;
};

// The model of the route's page once the page shows, else null.
template <class Model> Model* routeModel(const Window& window, const char* route) {
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = window.find(route)) != nullptr; }, 10000))
        return nullptr;
    return page->findChild<Model*>();
}

// The signed-in user's own cart is stored, not the placeholder shown before sign-in.
[[nodiscard]] bool cartBuilt(AppScope& scope);
void chooseServerMode(const Window& window);
void signIn(const Window& window, const QString& name, const QString& password);
// A server PC's fresh file, up to its first administrator.
void createFirstAdmin(const Window& window, const QString& name, const QString& password);
// A fresh client PC, from the start-up mode page through the setup page to the server's sign-in page.
void connectToServer(const Window& window, quint16 port);
// No printer: every ticket offered for printing or saving is declined, while the window lives.
void declineTickets(AppScope& scope, Window& window);
// The counter tab shown with its tickets declined: its payment flow, null when the counter does not show.
[[nodiscard]] PosPaymentFlow* showCounter(AppScope& scope, Window& window);
// The payment dialog's confirmed values for a payment in the base currency without evidence.
[[nodiscard]] QVariantMap payment(const QString& method, double amountPaid, double change);

} // namespace test
} // namespace brixo
