/*
 * Holds a list of tabs and switches between them once the router's guards agree.
 */
#include "core/router/tab_router.h"

#include "core/router/router.h"

#include <QPointer>

namespace brixo {

TabRouter::TabRouter(Router& router, QObject* parent)
    : QObject(parent)
    , m_router(router) {}

void TabRouter::setRoutes(const QStringList& routes) {
    if (routes == m_routes)
        return;
    const QString active = m_activeIndex >= 0 ? m_routes.value(m_activeIndex) : QString();
    m_routes = routes;
    emit routesChanged();
    // The active tab is followed by name: with B active in [A, B], the list [B, C] makes index 0
    // active. If it is gone the first tab is used, or -1 for an empty list.
    const int kept = m_routes.indexOf(active);
    m_activeIndex = kept >= 0 ? kept : (m_routes.isEmpty() ? -1 : 0);
    emit activeIndexChanged();
}

void TabRouter::activate(int index) {
    if (index < 0 || index >= m_routes.size() || index == m_activeIndex)
        return;
    // Only the latest selection counts when guards answer late.
    const int attempt = ++m_attempt;
    const QString route = m_routes.at(index);
    QPointer<TabRouter> self(this);
    m_router.runGuards(route, [self, attempt, route](bool entered) {
        if (!self || !entered || attempt != self->m_attempt)
            return;
        // Looked up again, as the list may have changed while the guards were deciding.
        const int now = self->m_routes.indexOf(route);
        if (now < 0 || now == self->m_activeIndex)
            return;
        self->m_activeIndex = now;
        emit self->activeIndexChanged();
    });
}

void TabRouter::activateRoute(const QString& routeName) {
    // An unknown name gives -1, which activate() ignores.
    activate(m_routes.indexOf(routeName));
}

} // namespace brixo
