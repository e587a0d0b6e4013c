/*
 * Runs QML snippets in a real window inside one GUI application that is shared by the whole test
 * process. The constructor first makes sure the application exists, then empties the warnings list
 * and builds its own engine. The Qt message handler and the engine's warnings signal both append
 * to that one static list, so a test sees problems from either source. show() wraps the given
 * items in an ApplicationWindow and hands the window to the caller, who must drop it before the
 * engine goes.
 */
#include "auth/quick_test_window.h"

#include "core/theme/brixo_theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {

namespace {

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // XDG_RUNTIME_DIR is unset on CI machines; that notice is the platform's, not ours.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths")))
        QuickTestWindow::warnings().append(message);
}

void makeApplication() {
    // Qt allows one application object per process, so later fixtures reuse the first one.
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps a reference to argc and the argv pointers for its whole life, so they
    // are static rather than locals of this function.
    static int argc = 1;
    static char name[] = "quick_test";
    static char* argv[] = {name, nullptr};
    // The graphics API and the style have to be chosen before the first window and the first
    // import of Controls, or they have no effect.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Left alive to the end: tearing the GUI down during static destruction crashes in Qt's post routines.
    new QGuiApplication(argc, argv);
    qInstallMessageHandler(collectWarnings);
}

} // namespace

QStringList& QuickTestWindow::warnings() {
    static QStringList list;
    return list;
}

QuickTestWindow::QuickTestWindow() {
    makeApplication();
    warnings().clear();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        for (const auto& error : errors)
            warnings().append(error.toString());
    });
}

QuickTestWindow::~QuickTestWindow() = default;

std::unique_ptr<QQuickWindow> QuickTestWindow::show(const QByteArray& imports, const QByteArray& body, QSize size) {
    QQmlComponent component(m_engine.get());
    // The placeholders are replaced in the header alone, before the body is added: {900, 700}
    // gives "width: 900; height: 700", while a "%1" inside the body stays as written.
    component.setData("import QtQuick\nimport QtQuick.Controls\n" + imports +
                          QByteArray("\nApplicationWindow { visible: true; width: %1; height: %2\n")
                              .replace("%1", QByteArray::number(size.width()))
                              .replace("%2", QByteArray::number(size.height())) +
                          body + "\n}",
                      QUrl(QStringLiteral("qrc:/feature_test.qml")));
    if (component.isError()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Gives the event loop 50 ms more after the exposure, so deferred layout and bindings can
    // settle before a test reads or photographs the items.
    QTest::qWait(50);
    return window;
}

bool QuickTestWindow::screenshot(QQuickWindow& window, const QString& name) {
    const QImage shot = window.grabWindow();
    const QString folder = qEnvironmentVariable("BRIXO_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return !shot.isNull();
}

QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Searches depth first in child order, so with duplicate names the first match on that path
    // wins.
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace brixo::test
