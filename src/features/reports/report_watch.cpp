/*
 * Follows one feed, chosen by providers and name, and turns its typed value into maps and lists
 * for QML. Two paths run side by side: m_readers acquires the feed so its watch runs, while follow
 * connects to the same feed's changed signal. Each such signal leads to refresh, which converts
 * the value once into m_value and announces it; loading and error are read from the feed on
 * demand.
 */
#include "features/reports/report_watch.h"

#include "features/reports/finance_report_values.h"
#include "features/reports/report_providers.h"
#include "features/reports/sales_report_values.h"

#include <QVariantList>
#include <QVariantMap>

namespace brixo {
namespace {

QVariant toVariant(const SalesReport& r) {
    // Copied entry by entry into a QVariantMap, so the nested map reaches QML as an object like
    // the outer one.
    QVariantMap byMethod;
    for (auto it = r.byMethod.cbegin(); it != r.byMethod.cend(); ++it)
        byMethod.insert(it.key(), it.value());
    return QVariantMap{{"totalSales", r.totalSales}, {"salesCount", r.count}, {"byMethod", byMethod}};
}
QVariant toVariant(const ProfitReport& r) {
    return QVariantMap{{"revenue", r.revenue}, {"cost", r.cost}, {"profit", r.profit}, {"count", r.count}};
}
QVariant toVariant(const InventoryValuation& v) {
    return QVariantMap{
        {"productsValue", v.productsValue}, {"ingredientsValue", v.ingredientsValue}, {"totalValue", v.totalValue}};
}
QVariant toVariant(const SalesGrowth& g) {
    return QVariantMap{{"current", g.current}, {"growthPct", g.growthPct}, {"previous", g.previous}};
}
QVariant toVariant(const SalesConcentration& c) {
    return QVariantMap{{"pct", c.pct}, {"topRevenue", c.topRevenue}, {"totalRevenue", c.totalRevenue}};
}
QVariant toVariant(const DeadStockRow& row) {
    return QVariantMap{{"productId", row.productId}, {"code", row.code}, {"name", row.name}, {"stock", row.stock}};
}
QVariant toVariant(const DailySalesRow& row) {
    return QVariantMap{{"count", row.count}, {"date", row.date}, {"total", row.total}};
}
template <class Row> QVariant toVariant(const std::vector<Row>& rows) {
    // No rows still give a valid, empty list, which differs from the invalid QVariant that stands
    // for no value.
    QVariantList list;
    list.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        list.append(toVariant(row));
    return list;
}

template <class T> bool convert(const ReportFeed& feed, QVariant& out) {
    // The element type of a feed is known only at run time, so the cast is the test; out stays
    // untouched when it fails.
    const auto* typed = dynamic_cast<const Feed<T>*>(&feed);
    if (!typed)
        return false;
    out = toVariant(typed->value());
    return true;
}

template <class... T> QVariant convertFirst(const ReportFeed& feed) {
    // The fold over || stops at the first type that matches; with no match, out stays invalid.
    QVariant out;
    (convert<T>(feed, out) || ...);
    return out;
}

} // namespace

QVariant reportValue(const ReportFeed& feed) {
    if (QVariant sales = salesReportValue(feed); sales.isValid())
        return sales;
    return convertFirst<SalesReport, ProfitReport, InventoryValuation, SalesGrowth, SalesConcentration,
                        std::vector<DeadStockRow>, std::vector<DailySalesRow>,
                        // The finance tab's.
                        std::vector<DailyProfitRow>, std::vector<BreakEvenDay>,
                        std::vector<ExpenseCategoryRow>, ReturnsSummary>(feed);
}

ReportWatch::ReportWatch(QObject* parent)
    : QObject(parent) {}

ReportWatch::~ReportWatch() {
    // Done before the members go: m_readers is destroyed last of them and releases the feed then,
    // and a changed signal at that point would run refresh on an m_value already destroyed.
    if (m_feed)
        disconnect(m_feed, nullptr, this, nullptr);
}

void ReportWatch::setProviders(ReportProviders* providers) {
    if (m_providers == providers)
        return;
    m_providers = providers;
    // The readers go first, so an active watch has already acquired the feed when follow reads its
    // state.
    m_readers.setProviders(providers);
    follow();
    emit sourceChanged();
}

void ReportWatch::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    m_readers.setNames({name});
    follow();
    emit sourceChanged();
}

void ReportWatch::setActive(bool active) {
    // The flag lives only in m_readers. Hiding doesn't call follow, so the feed stays connected
    // and the last value stays readable.
    if (active == m_readers.active())
        return;
    m_readers.setActive(active);
    emit sourceChanged();
}

bool ReportWatch::loading() const {
    // Without a feed this is true, so ready is false. A feed that is idle with neither value nor
    // error also counts as loading.
    return !m_feed || (m_feed->loading() || (!m_feed->hasValue() && m_feed->error().isEmpty()));
}

QString ReportWatch::error() const {
    // An error left from an earlier run is hidden while the feed loads again.
    return m_feed && !m_feed->loading() ? m_feed->error() : QString();
}

void ReportWatch::follow() {
    // Without this the previous feed would go on triggering refresh after the switch.
    if (m_feed)
        disconnect(m_feed, nullptr, this, nullptr);
    m_feed = m_providers && !m_name.isEmpty() ? m_providers->feed(m_name) : nullptr;
    if (m_feed)
        connect(m_feed, &ReportFeed::changed, this, &ReportWatch::refresh);
    // Also runs when no feed was found, which clears the value of the previous one.
    refresh();
}

void ReportWatch::refresh() {
    m_value = m_feed && m_feed->hasValue() ? reportValue(*m_feed) : QVariant();
    emit changed();
}

} // namespace brixo
