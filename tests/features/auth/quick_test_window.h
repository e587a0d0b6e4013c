#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <memory>

namespace brixo::test {

// The QML side of the feature tests: an application on the offscreen platform (made once), an engine whose
// warnings are collected, and QML shown in a window and written out as a screenshot.
class QuickTestWindow {
public:
    QuickTestWindow();
    ~QuickTestWindow();

    [[nodiscard]] QQmlEngine& engine() { return *m_engine; }
    // The QML (items of an ApplicationWindow, after the given imports) shown and laid out; null on error.
    [[nodiscard]] std::unique_ptr<QQuickWindow> show(const QByteArray& imports, const QByteArray& body,
                                                     QSize size = {900, 700});
    // Writes the window to <BRIXO_SCREENSHOT_DIR or the working folder>/<name>.png; false when empty.
    [[nodiscard]] static bool screenshot(QQuickWindow& window, const QString& name);
    [[nodiscard]] static QStringList& warnings();

private:
    // Made after the application.
    std::unique_ptr<QQmlEngine> m_engine;
};

// The item of that object name in the window's visual tree, or null.
[[nodiscard]] QQuickItem* findNamed(QQuickItem* item, const QString& name);

} // namespace brixo::test
