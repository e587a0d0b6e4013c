/*
 * Sorts the recommendations feed's list by priority for QML and picks the banner over it. No cards
 * are stored: each getter reads the feed's current value, and the feed's changed signal is passed
 * on as this model's own, so QML reads again. The feed is held only while the model is active and
 * has reports, and hold() pairs each acquire with one release.
 */
#include "features/reports/recommendations_model.h"

#include "core/l10n/l10n.h"
#include "features/reports/report_providers.h"

#include <algorithm>

namespace brixo {

RecommendationsModel::RecommendationsModel(QObject* parent)
    : QObject(parent) {}

RecommendationsModel::~RecommendationsModel() {
    hold(false);
}

void RecommendationsModel::setReports(ReportProviders* reports) {
    if (reports == m_reports)
        return;
    // Releases the old feed while m_reports still points to it. If the old object is already
    // destroyed, this still clears m_holding, so the later hold() can acquire the new one.
    hold(false);
    disconnect(m_connection);
    m_reports = reports;
    if (m_reports)
        m_connection = connect(&m_reports->recommendationsProvider, &ReportFeed::changed, this,
                               &RecommendationsModel::changed);
    hold(m_active);
    emit reportsChanged();
    emit changed();
}

void RecommendationsModel::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    hold(active);
    emit activeChanged();
}

void RecommendationsModel::hold(bool held) {
    // Without reports nothing can be held, so hold(true) then leaves m_holding false, and
    // setReports() tries again with m_active.
    held = held && m_reports;
    if (held == m_holding)
        return;
    m_holding = held;
    if (held)
        m_reports->recommendationsProvider.acquire();
    else if (m_reports)
        m_reports->recommendationsProvider.release();
}

bool RecommendationsModel::loading() const {
    // Asks for a value, not for the feed's own loading flag, so cards already there stay up during
    // a refresh.
    return !m_reports || !m_reports->recommendationsProvider.hasValue();
}

QVariantList RecommendationsModel::cardsOf(int priority) const {
    QVariantList cards;
    if (loading())
        return cards;
    for (const Recommendation& r : m_reports->recommendationsProvider.value())
        if (int(r.priority) == priority)
            cards.append(QVariantMap{{QStringLiteral("title"), r.title},
                                     {QStringLiteral("description"), r.description},
                                     {QStringLiteral("icon"), r.icon}});
    return cards;
}

qint64 RecommendationsModel::count(int priority) const {
    if (loading())
        return 0;
    const auto& list = m_reports->recommendationsProvider.value();
    return std::count_if(list.begin(), list.end(),
                         [priority](const Recommendation& r) { return int(r.priority) == priority; });
}

QVariantList RecommendationsModel::high() const {
    return cardsOf(int(RecommendationPriority::high));
}

QVariantList RecommendationsModel::medium() const {
    return cardsOf(int(RecommendationPriority::medium));
}

QVariantList RecommendationsModel::low() const {
    return cardsOf(int(RecommendationPriority::low));
}

QString RecommendationsModel::bannerKind() const {
    if (count(int(RecommendationPriority::high)) > 0)
        return QStringLiteral("high");
    if (count(int(RecommendationPriority::medium)) > 0)
        return QStringLiteral("medium");
    return {};
}

QString RecommendationsModel::bannerText() const {
    const qint64 high = count(int(RecommendationPriority::high));
    const qint64 medium = count(int(RecommendationPriority::medium));
    // Any high one selects the combined text, even with no medium: 2 high and 0 medium pass (2,
    // 0).
    if (high > 0)
        return currentL10n().recAlertsSummaryBoth(high, medium);
    if (medium > 0)
        return currentL10n().recAlertsSummaryMedium(medium);
    return {};
}

} // namespace brixo
