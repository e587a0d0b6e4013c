/*
 * Holds the services and route of a start-up page and passes its outcomes on. A reporter, when
 * set, takes precedence over the router; with neither, a report is dropped.
 */
#include "features/auth/startup_page_model.h"

#include "core/router/router.h"
#include "features/auth/startup_services.h"

namespace brixo {

StartupServices* StartupPageModel::services() const {
    return m_services;
}

Router* StartupPageModel::router() const {
    return m_router;
}

void StartupPageModel::setServices(StartupServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
    // Runs again for each different non-null services object, after servicesChanged has been
    // emitted.
    if (m_services)
        start();
}

void StartupPageModel::setRouter(Router* router) {
    m_router = router;
    emit routeChanged();
}

void StartupPageModel::setStackIndex(int index) {
    m_stackIndex = index;
    emit routeChanged();
}

bool StartupPageModel::offers(const QString& callback) const {
    if (m_reporter)
        return true;
    return m_router && m_router->offers(m_stackIndex, callback);
}

void StartupPageModel::report(const QString& callback, bool value) {
    if (m_reporter)
        m_reporter(callback, value);
    else if (m_router)
        m_router->report(m_stackIndex, callback, value);
}

void StartupPageModel::closePage() {
    if (m_reporter) {
        m_reporter(QStringLiteral("close"), true);
        return;
    }
    // The index starts at -1 and may no longer match the stack, so it is checked before it is used
    // on the entries.
    if (!m_router || m_stackIndex < 0 || m_stackIndex >= static_cast<int>(m_router->entries().size()))
        return;
    // Removal goes by the entry's name, not by its position.
    m_router->removeWhere({m_router->entries()[static_cast<std::size_t>(m_stackIndex)].name});
}

} // namespace brixo
