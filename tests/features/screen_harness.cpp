/*
 * Gives tests a Qt Quick environment and ways to look into it. Building a harness makes an
 * application if there is none, then the engine, and starts an empty list of warnings; show()
 * compiles a snippet into a window, which the static helpers then search, click and photograph.
 * The warnings list is one for the whole process, so a new harness also clears what an earlier one
 * gathered.
 */
#include "screen_harness.h"

#include "quick_item_lookup.h"
#include "screenshot_folder.h"

#include <QDir>
#include <QApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace brixo::test {

namespace {

// Replaces Qt's default handler, so these messages go into the list and are no longer printed.
// Debug and info messages are dropped.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // XDG_RUNTIME_DIR is unset on CI machines; that notice is the platform's, not ours.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths")))
        ScreenHarness::warnings().append(message);
}

} // namespace

// Both settings must come before the first window and the first Controls import; later calls have
// no effect on what is already loaded.
void prepareScreens() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

ScreenHarness::Application::Application() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and outlast this constructor.
    static int argc = 1;
    static char name[] = "screen_test";
    static char* argv[] = {name, nullptr};
    prepareScreens();
    // Left alive to the end: tearing the GUI down during static destruction crashes in Qt's post routines.
    new QApplication(argc, argv);
}

QStringList& ScreenHarness::warnings() {
    static QStringList list;
    return list;
}

ScreenHarness::ScreenHarness() {
    qInstallMessageHandler(collectWarnings);
    warnings().clear();
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Binding errors reach the list as full QML errors with file and line.
    QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        for (const auto& error : errors)
            warnings().append(error.toString());
    });
}

std::unique_ptr<QQuickWindow> ScreenHarness::show(const QByteArray& imports, const QByteArray& body,
                                                  const QVariantMap& context, QSize size) {
    // Set before the component is created, so that its bindings find the names when first
    // evaluated. They stay on the root context for later windows of this harness.
    for (auto entry = context.begin(); entry != context.end(); ++entry)
        m_engine.rootContext()->setContextProperty(entry.key(), entry.value());
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Brixo.Components\n" + imports +
                          "\nApplicationWindow { visible: true; width: " + QByteArray::number(size.width()) +
                          "; height: " + QByteArray::number(size.height()) + "\n" + body + "\n}",
                      QUrl(QStringLiteral("qrc:/screen_test.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    // The failure is recorded with the QML error, but the test goes on, so callers must check for
    // null.
    if (!window) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);
    return window;
}

bool ScreenHarness::screenshot(QQuickWindow& window, const QString& name) {
    QTest::qWait(50);
    const QImage shot = window.grabWindow();
    if (shot.isNull())
        return false;
    const QString folder = screenshotFolder();
    shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return shot.pixelColor(shot.width() / 2, shot.height() / 2).isValid();
}

// Polls for up to 3 seconds. After that the last item found is returned even if it is still
// hidden, or null if there is none.
QQuickItem* ScreenHarness::find(QQuickWindow& window, const QString& name) {
    QQuickItem* found = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            found = window.findChild<QQuickItem*>(name);
            return found && found->isVisible();
        },
        3000);
    return found;
}

QQuickItem* ScreenHarness::findNamed(QQuickItem* item, const QString& name) {
    return findNamedItem(item, name);
}

// Goes depth first, a parent before its children. In Qt Quick an item under a hidden parent is
// itself not visible, so nothing in a hidden branch can match.
QQuickItem* ScreenHarness::findShown(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches) {
    if (!item)
        return nullptr;
    if (item->isVisible() && matches(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findShown(child, matches))
            return found;
    return nullptr;
}

QQuickItem* ScreenHarness::findText(QQuickItem* item, const QString& text) {
    return findShown(item, [&text](QQuickItem* shown) { return shown->property("text").toString() == text; });
}

QQuickItem* ScreenHarness::firstTextInput(QQuickItem* item) {
    // Compared by class name because Qt keeps the class private; inherits() also accepts types
    // derived from it, such as a TextField.
    if (!item || item->inherits("QQuickTextInput"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstTextInput(child))
            return found;
    return nullptr;
}

QStringList ScreenHarness::texts(QQuickItem* item) {
    QStringList found;
    if (!item)
        return found;
    // The prefix also covers text inputs and editors and the class names QML generates for
    // extended types. Hidden items are included.
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickText"))
        found.append(item->property("text").toString());
    for (QQuickItem* child : item->childItems())
        found += texts(child);
    return found;
}

bool ScreenHarness::click(QQuickWindow& window, QQuickItem* item) {
    if (!item)
        return false;
    // The click goes to the window at that point, so an item lying on top receives it instead.
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// White on black gives (1 + 0.05) / (0 + 0.05) = 21 and equal colours give 1. Taking the lighter
// one first makes the order of the arguments irrelevant; alpha is ignored.
double ScreenHarness::contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace brixo::test
