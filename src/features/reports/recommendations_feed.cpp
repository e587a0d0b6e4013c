/*
 * Keeps the advice cards current by listening to the report feeds they depend on. start connects
 * to and acquires each input, any change then runs evaluate, and stop undoes both. evaluate makes
 * new cards only when no input is loading or without a value, but tells listeners in either case.
 */
#include "features/reports/recommendations_feed.h"

#include "core/l10n/l10n.h"
#include "data/providers/app_language_state.h"
#include "features/reports/report_providers.h"

#include <QElapsedTimer>
#include <algorithm>

namespace brixo {

RecommendationsFeed::RecommendationsFeed(ReportProviders& reports, AppLanguageState& language,
                                         QObject* parent)
    : ReportFeed(parent)
    , m_reports(reports)
    , m_language(language) {}

// The one list that loading, start and stop all go through, so an input added here is waited for,
// acquired and released together. collect names its feeds separately and must be kept in step.
std::vector<ReportFeed*> RecommendationsFeed::inputs() const {
    ReportProviders& r = m_reports;
    return {&r.salesGrowthProvider,     &r.salesConcentrationProvider,   &r.deadStockProvider,
            &r.returnsSummaryProvider,  &r.expensesByCategoryProvider,   &r.salesByWeekdayProvider,
            &r.salesByTurnProvider,     &r.salesProjectionProvider,      &r.profitReportProvider,
            &r.salesReportProvider,     &r.topProductsReportProvider,    &r.lowStockReportProvider,
            &r.overstockReportProvider, &r.negativeMarginReportProvider, &r.customerCountProvider,
            &r.supplierCountProvider,   &r.activeUserCountProvider,      &r.topCustomersReportProvider,
            &r.customerStatsProvider};
}

// An input that is not loading but has no value also counts, since evaluate reads every input's
// value as soon as this returns false.
bool RecommendationsFeed::loading() const {
    const std::vector<ReportFeed*> all = inputs();
    return std::any_of(all.begin(), all.end(),
                       [](const ReportFeed* f) { return f->loading() || !f->hasValue(); });
}

void RecommendationsFeed::start() {
    for (ReportFeed* input : inputs()) {
        // Connected before acquiring, so a change emitted during acquire is not missed.
        m_connections.push_back(connect(input, &ReportFeed::changed, this, &RecommendationsFeed::evaluate));
        input->acquire();
    }
    m_connections.push_back(
        connect(&m_language, &AppLanguageState::languageChanged, this, &RecommendationsFeed::evaluate));
    // Inputs that already hold values may not signal again, so the first evaluation is made here.
    evaluate();
}

void RecommendationsFeed::stop() {
    // The exchange leaves the member empty for the next start. Disconnecting comes before the
    // release, so changes emitted while releasing no longer reach evaluate.
    for (const QMetaObject::Connection& connection : std::exchange(m_connections, {}))
        disconnect(connection);
    for (ReportFeed* input : inputs())
        input->release();
}

RecommendationInputs RecommendationsFeed::collect() const {
    const ReportProviders& r = m_reports;
    // Filled by position, so the order must match the fields of RecommendationInputs. The three
    // counts share a type, and swapping them would still compile.
    return {r.salesGrowthProvider.value(),        r.salesConcentrationProvider.value(),
            r.deadStockProvider.value(),          r.returnsSummaryProvider.value(),
            r.expensesByCategoryProvider.value(), r.salesByWeekdayProvider.value(),
            r.salesByTurnProvider.value(),        r.salesProjectionProvider.value(),
            r.profitReportProvider.value(),       r.salesReportProvider.value(),
            r.topProductsReportProvider.value(),  r.lowStockReportProvider.value(),
            r.overstockReportProvider.value(),    r.negativeMarginReportProvider.value(),
            r.customerCountProvider.value(),      r.supplierCountProvider.value(),
            r.activeUserCountProvider.value(),    r.topCustomersReportProvider.value(),
            r.customerStatsProvider.value()};
}

void RecommendationsFeed::evaluate() {
    if (!loading()) {
        QElapsedTimer timer;
        timer.start();
        m_value = recommend(collect(), l10nForLanguage(m_language.language()));
        m_evaluated = true;
        ++m_evaluations;
        m_evaluationNanos += timer.nsecsElapsed();
    }
    // Emitted while loading too, so listeners learn of the loading state; the previous cards stay
    // in m_value meanwhile, though hasValue is false.
    emit changed();
}

} // namespace brixo
