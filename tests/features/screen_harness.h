#pragma once

#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace brixo::test {

// Runs before the application exists: the software renderer and the Material style of the application.
void prepareScreens();

// A QML engine over the application's modules that records every warning, and shows a screen or dialog in
// a window of its own with the given objects as context properties. A test without a main of its own gets
// its application from the first harness, prepared as prepareScreens() does.
class ScreenHarness {
public:
    ScreenHarness();

    [[nodiscard]] QQmlEngine& engine() { return m_engine; }

    // The snippet inside an ApplicationWindow of the size, with the imports given.
    [[nodiscard]] std::unique_ptr<QQuickWindow> show(const QByteArray& imports, const QByteArray& body,
                                                     const QVariantMap& context, QSize size = {800, 600});
    // Saves the window as <name>.png in the screenshot folder (screenshot_folder.h) and answers whether it
    // drew anything.
    static bool screenshot(QQuickWindow& window, const QString& name);
    // Waits for an item of that objectName to be shown.
    static QQuickItem* find(QQuickWindow& window, const QString& name);
    // The first item of that objectName in the visual tree from item on, shown or not: delegates and
    // popups are found only there, not among the object children.
    [[nodiscard]] static QQuickItem* findNamed(QQuickItem* item, const QString& name);
    // The first shown item in the visual tree from item on that matches.
    [[nodiscard]] static QQuickItem* findShown(QQuickItem* item,
                                               const std::function<bool(QQuickItem*)>& matches);
    // The first shown item in the visual tree from item on whose text is that.
    [[nodiscard]] static QQuickItem* findText(QQuickItem* item, const QString& text);
    // The first text input in the visual tree from item on: the editing part of a field.
    [[nodiscard]] static QQuickItem* firstTextInput(QQuickItem* item);
    // The texts of the text items in the visual tree from item on, in tree order.
    [[nodiscard]] static QStringList texts(QQuickItem* item);
    // A left click in the middle of the item; false when there is no item.
    static bool click(QQuickWindow& window, QQuickItem* item);
    // The WCAG contrast ratio of two opaque colours, from 1 to 21.
    [[nodiscard]] static double contrastRatio(const QColor& a, const QColor& b);

    [[nodiscard]] static QStringList& warnings();

private:
    // Made before the engine: the application, when the test has none yet.
    struct Application {
        Application();
    } m_application;
    QQmlEngine m_engine;
};

} // namespace brixo::test
