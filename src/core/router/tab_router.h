#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class Router;

// The tabs of the root layout or of a section: activating one runs its guards and makes it active only
// when they let it through. A page is built the first time its tab is active and kept afterwards.
class TabRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell for each tab set")
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeIndexChanged)

public:
    TabRouter(Router& router, QObject* parent = nullptr);

    [[nodiscard]] QStringList routes() const { return m_routes; }
    // A new tab list; the first tab becomes active without its guards (it is the initial one).
    void setRoutes(const QStringList& routes);
    [[nodiscard]] int activeIndex() const { return m_activeIndex; }
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void activateRoute(const QString& routeName);

signals:
    void routesChanged();
    void activeIndexChanged();

private:
    Router& m_router;
    QStringList m_routes;
    int m_activeIndex = -1;
    int m_attempt = 0;
};

} // namespace brixo
