#pragma once

#include <QQmlEngine>
#include <QUrl>
#include <functional>
#include <memory>

class QQuickWindow;

namespace brixo {

// The engine of the application's window: what QQmlApplicationEngine gives a window (Qt's own texts in the
// system's language, Qt.quit and Qt.exit, the window's incubation), without its file selector. That
// selector looks for "+selector" folders beside every file and module the window loads, each look a search
// through every resource tree of the executable (about a hundred), for variants this application has none
// of: a sixth of the QML loader's work before the first frame.
class WindowEngine : public QQmlEngine {
public:
    explicit WindowEngine(QObject* parent = nullptr);
    ~WindowEngine() override;

    // Builds the window of the QML file; null, with the errors logged, when it fails. Meanwhile runs on
    // this thread while the QML loader compiles the file: what the window's objects need but its types do
    // not can be made then.
    QQuickWindow* load(const QUrl& url, const std::function<void()>& meanwhile = {});
    [[nodiscard]] QQuickWindow* window() const;
    // The window goes before the engine does; after this the engine holds none.
    void deleteWindow();

private:
    std::unique_ptr<QObject> m_root;
};

} // namespace brixo
