#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The QML page that a feature shows for a route, by route name: a module tab, a section of a module or a
// page over the root layout. A page takes one required property, `scope`, the application facade it reads its
// services from, and an optional `snackbars`; a route without a page here shows the shell's placeholder.
class RoutePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    [[nodiscard]] static RoutePages* create(QQmlEngine*, QJSEngine*);

    // An empty URL for a route without a page.
    Q_INVOKABLE [[nodiscard]] static QUrl pageUrl(const QString& routeName);

private:
    RoutePages() = default;
};

} // namespace brixo
