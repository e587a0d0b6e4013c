#include "app/window_engine.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTranslator>

namespace brixo {
namespace {

// Qt's modules are looked for where Qt installs them, then in Qt's resources, and the application's own
// last: a module missing from a folder costs a cached listing, one missing from a resource path a search
// through every resource tree of the executable.
QStringList importPaths() {
    return {QLibraryInfo::path(QLibraryInfo::QmlImportsPath), QStringLiteral("qrc:/qt-project.org/imports"),
            QStringLiteral("qrc:/qt/qml")};
}

void installQtTranslations(QObject& owner) {
    auto* translator = new QTranslator(&owner);
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(".qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

WindowEngine::WindowEngine(QObject* parent)
    : QQmlEngine(parent) {
    setImportPathList(importPaths());
    installQtTranslations(*this);
    connect(this, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(this, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
            Qt::QueuedConnection);
    // A QML window then drives the engine's incubation, as it does under QQmlApplicationEngine.
    QCoreApplication::instance()->setProperty("__qml_using_qqmlapplicationengine", true);
}

WindowEngine::~WindowEngine() {
    deleteWindow();
}

QQuickWindow* WindowEngine::load(const QUrl& url, const std::function<void()>& meanwhile) {
    // The loader thread compiles the file while meanwhile runs; the component made after waits for that
    // compilation, which the type loader holds by the file's address.
    QQmlComponent compiling(this);
    if (meanwhile) {
        compiling.loadUrl(url, QQmlComponent::Asynchronous);
        meanwhile();
    }
    QQmlComponent component(this, url);
    m_root.reset(component.create());
    if (!m_root) {
        for (const QQmlError& error : component.errors())
            qWarning().noquote() << error.toString();
    }
    return window();
}

QQuickWindow* WindowEngine::window() const {
    return qobject_cast<QQuickWindow*>(m_root.get());
}

void WindowEngine::deleteWindow() {
    m_root.reset();
}

} // namespace brixo
