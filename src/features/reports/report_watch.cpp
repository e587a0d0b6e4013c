#include "features/reports/report_watch.h"

#include "features/reports/report_providers.h"

#include <QVariantList>
#include <QVariantMap>

namespace brixo {
namespace {

QVariant toVariant(const SalesReport& r) {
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
template <class Row> QVariant toVariant(const std::vector<Row>& rows) {
    QVariantList list;
    list.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        list.append(toVariant(row));
    return list;
}

template <class T> bool convert(const ReportFeed& feed, QVariant& out) {
    const auto* typed = dynamic_cast<const Feed<T>*>(&feed);
    if (!typed)
        return false;
    out = toVariant(typed->value());
    return true;
}

template <class... T> QVariant convertFirst(const ReportFeed& feed) {
    QVariant out;
    (convert<T>(feed, out) || ...);
    return out;
}

} // namespace

QVariant reportValue(const ReportFeed& feed) {
    return convertFirst<SalesReport, ProfitReport, InventoryValuation, SalesGrowth, SalesConcentration,
                        std::vector<DeadStockRow>>(feed);
}

ReportWatch::ReportWatch(QObject* parent)
    : QObject(parent) {}

ReportWatch::~ReportWatch() {
    detach();
}

void ReportWatch::setProviders(ReportProviders* providers) {
    if (m_providers == providers)
        return;
    detach();
    m_providers = providers;
    attach();
    emit sourceChanged();
}

void ReportWatch::setName(const QString& name) {
    if (m_name == name)
        return;
    detach();
    m_name = name;
    attach();
    emit sourceChanged();
}

bool ReportWatch::loading() const {
    return !m_feed || (m_feed->loading() || (!m_feed->hasValue() && m_feed->error().isEmpty()));
}

QString ReportWatch::error() const {
    return m_feed && !m_feed->loading() ? m_feed->error() : QString();
}

void ReportWatch::attach() {
    if (!m_providers || m_name.isEmpty())
        return;
    m_feed = m_providers->feed(m_name);
    if (!m_feed)
        return;
    m_providers->range()->hold();
    connect(m_feed, &ReportFeed::changed, this, &ReportWatch::refresh);
    m_feed->acquire();
    refresh();
}

void ReportWatch::detach() {
    if (!m_feed)
        return;
    disconnect(m_feed, nullptr, this, nullptr);
    m_feed->release();
    if (m_providers)
        m_providers->range()->release();
    m_feed = nullptr;
    m_value = {};
    emit changed();
}

void ReportWatch::refresh() {
    m_value = m_feed && m_feed->hasValue() ? reportValue(*m_feed) : QVariant();
    emit changed();
}

} // namespace brixo
