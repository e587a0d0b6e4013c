/*
 * Keeps reader counts on named feeds, and one hold on the shared date range, in step with the
 * providers, names and active flag. A change of providers or names gives back the old feeds,
 * stores the new input, then acquires again; m_held remembers what was acquired, so releasing
 * doesn't depend on the current names.
 */
#include "features/reports/report_readers.h"

#include "features/reports/report_providers.h"

namespace brixo {

ReportReaders::~ReportReaders() {
    releaseAll();
    holdRange(false);
}

void ReportReaders::setProviders(ReportProviders* providers) {
    if (m_providers == providers)
        return;
    // Both steps need the old m_providers: holdRange reaches the range through it, so after the
    // assignment the old range would keep a holder for good.
    releaseAll();
    holdRange(false);
    m_providers = providers;
    holdRange(true);
    acquireAll();
    emit providersChanged();
}

void ReportReaders::setNames(const QStringList& names) {
    if (m_names == names)
        return;
    releaseAll();
    m_names = names;
    acquireAll();
    emit namesChanged();
}

void ReportReaders::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        acquireAll();
    else
        releaseAll();
    emit activeChanged();
}

void ReportReaders::acquireAll() {
    if (!m_providers || !m_active)
        return;
    for (const QString& name : m_names)
        if (ReportFeed* feed = m_providers->feed(name)) {
            feed->acquire();
            m_held.emplace_back(feed);
        }
}

void ReportReaders::releaseAll() {
    // The exchange empties m_held first, so a second call releases nothing; a feed destroyed
    // meanwhile reads as null and is skipped.
    for (const QPointer<ReportFeed>& feed : std::exchange(m_held, {}))
        if (feed)
            feed->release();
}

void ReportReaders::holdRange(bool hold) {
    if (!m_providers)
        return;
    if (hold)
        m_providers->range()->hold();
    else
        m_providers->range()->release();
}

} // namespace brixo
