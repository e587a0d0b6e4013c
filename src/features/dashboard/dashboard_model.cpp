/*
 * Gathers the dashboard's report feeds and payment methods into lists and maps for QML. Setting a
 * dependency or the active flag goes through holdFeeds, which acquires or releases the feeds,
 * while connectFeeds ties their change signals to the model's own. The getters keep no copies:
 * they read the feeds' current values when asked, so a signal is what makes QML read again.
 * Payment method histories are joined as methods appear, and m_heldHistories records which of them
 * must be released later.
 */
#include "features/dashboard/dashboard_model.h"

#include "core/components/memory_images.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/l10n.h"
#include "features/dashboard/dashboard_formats.h"
#include "features/dashboard/dashboard_providers.h"
#include "features/payment_methods/payment_method_streams.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QUrl>

namespace brixo {
namespace {

QString money(double amount) {
    return QStringLiteral("$") + CurrencyFormatter::formatPrice(amount);
}

// "amount" carries the raw number and "value" the same figure as finished text, so QML need not
// format it.
QVariantMap card(const QString& id, const QString& title, double amount, const QString& infoText) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("value"), money(amount)},
            {QStringLiteral("infoText"), infoText}};
}

// Serves any row type with a date and a total; other fields, such as a day's sales count, are
// dropped.
template <class Row> QVariantList historyRows(const std::vector<Row>& days) {
    QVariantList rows;
    rows.reserve(qsizetype(days.size()));
    for (const Row& day : days)
        rows.append(QVariantMap{{QStringLiteral("date"), day.date}, {QStringLiteral("total"), day.total}});
    return rows;
}

} // namespace

DashboardModel::DashboardModel(QObject* parent)
    : QObject(parent) {}

// The feeds belong to the providers, not to this model, so what it acquired has to be given back
// before it goes.
DashboardModel::~DashboardModel() {
    holdFeeds(false);
}

void DashboardModel::setProviders(DashboardProviders* providers) {
    if (providers == m_providers)
        return;
    // Must run before the pointer changes: holdFeeds releases through m_providers, and after the
    // swap it would release feeds of the new object that were never acquired.
    holdFeeds(false);
    m_providers = providers;
    // Connected before the feeds are acquired again, so that a change reported during acquire is
    // heard.
    connectFeeds();
    holdFeeds(m_active);
    emit dependenciesChanged();
}

void DashboardModel::setPaymentMethods(PaymentMethodStreams* methods) {
    if (methods == m_paymentMethods)
        return;
    // The histories held for the old methods are released too; holdFeeds(m_active) below then
    // collects those of the new list.
    holdFeeds(false);
    m_paymentMethods = methods;
    connectFeeds();
    holdFeeds(m_active);
    emit dependenciesChanged();
}

void DashboardModel::setActive(bool active) {
    if (active == m_active)
        return;
    // Kept even while a dependency is missing, when holdFeeds does nothing; the setters pass it on
    // once the dependency arrives.
    m_active = active;
    holdFeeds(active);
    emit activeChanged();
}

// The fixed feeds that holdFeeds acquires and releases together. Empty without providers, so its
// loop then has nothing to do.
std::vector<ReportFeed*> DashboardModel::mainFeeds() const {
    if (!m_providers)
        return {};
    return {&m_providers->todayKpisProvider, &m_providers->historicalSalesProvider,
            &m_providers->topProductsProvider, &m_providers->stockAlertsProvider};
}

// Starts from nothing each time, which keeps a replaced dependency from still signalling this
// model. Connects nothing until both dependencies are set.
void DashboardModel::connectFeeds() {
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    if (!m_providers || !m_paymentMethods)
        return;
    m_connections.push_back(
        connect(&m_providers->todayKpisProvider, &ReportFeed::changed, this, &DashboardModel::kpisChanged));
    // A new method needs its history held as well as a card, so the histories are followed before
    // the cards are announced.
    m_connections.push_back(connect(m_paymentMethods, &PaymentMethodStreams::allChanged, this, [this] {
        followMethods();
        emit kpisChanged();
    }));
    m_connections.push_back(connect(&m_providers->historicalSalesProvider, &ReportFeed::changed, this,
                                    &DashboardModel::historiesChanged));
    m_connections.push_back(connect(&m_providers->stockAlertsProvider, &ReportFeed::changed, this,
                                    &DashboardModel::alertsChanged));
    m_connections.push_back(
        connect(&m_providers->topProductsProvider, &ReportFeed::changed, this, &DashboardModel::topChanged));
}

// Moves between holding and not holding; asking for the present state again does nothing, which
// keeps acquire and release in pairs.
void DashboardModel::holdFeeds(bool hold) {
    // Without both dependencies a request to hold turns into a release, so setting the first of
    // the two while active acquires nothing yet.
    if (!m_providers || !m_paymentMethods)
        hold = false;
    if (hold == m_holding)
        return;
    // Set before followMethods is called below, which returns at once while m_holding is false.
    m_holding = hold;
    for (ReportFeed* feed : mainFeeds())
        hold ? feed->acquire() : feed->release();
    if (hold) {
        followMethods();
        return;
    }
    // If the providers are already gone their feeds went with them, so the ids are just forgotten.
    for (const QString& id : std::as_const(m_heldHistories))
        if (m_providers)
            m_providers->historicalPaymentMethodProvider(id).release();
    // Emptied so that the next hold acquires the histories again; an id left here would be skipped
    // by followMethods.
    m_heldHistories.clear();
}

// Every listed method's history is read while the dashboard is shown.
void DashboardModel::followMethods() {
    if (!m_holding)
        return;
    bool added = false;
    for (const PaymentMethodModel& method : m_paymentMethods->all()) {
        // Runs again at each change of the methods, so an id already held is passed over and its
        // feed is not acquired twice.
        if (m_heldHistories.contains(method.id))
            continue;
        m_heldHistories.insert(method.id);
        auto& feed = m_providers->historicalPaymentMethodProvider(method.id);
        m_connections.push_back(connect(&feed, &ReportFeed::changed, this, &DashboardModel::historiesChanged));
        feed.acquire();
        added = true;
    }
    // methodHistories goes through m_heldHistories, so new ids can change its result before their
    // feeds report anything.
    if (added)
        emit historiesChanged();
}

// True while today's figures or the methods have neither a value nor an error. A failed figures
// feed ends the loading even if the methods are still on their way.
bool DashboardModel::kpisLoading() const {
    if (!m_providers || !m_paymentMethods)
        return true;
    const auto& kpis = m_providers->todayKpisProvider;
    if (!kpis.hasValue())
        return kpis.error().isEmpty();
    return !m_paymentMethods->allLoaded() && m_paymentMethods->allError().isEmpty();
}

// An error counts only while there is no value: if a later refresh fails, the cards stay with the
// last figures.
QString DashboardModel::kpisError() const {
    return m_providers && !m_providers->todayKpisProvider.hasValue() ? m_providers->todayKpisProvider.error()
                                                                     : QString();
}

QString DashboardModel::methodsError() const {
    return m_paymentMethods && !m_paymentMethods->allLoaded() ? m_paymentMethods->allError() : QString();
}

QVariantList DashboardModel::cards() const {
    // These checks also guard the reads below: past them the providers exist and today's figures
    // have a value.
    if (kpisLoading() || !kpisError().isEmpty() || !methodsError().isEmpty())
        return {};
    const AppLocalizations& texts = currentL10n();
    const DashboardKpis& kpis = m_providers->todayKpisProvider.value();
    QVariantList cards{card({}, texts.sTotalVendido(), kpis.totalSales,
                            texts.sDineroTotalGanadoPorTodasLasVentasRegistradas())};
    for (const PaymentMethodModel& method : m_paymentMethods->all()) {
        // A method without sales today is missing from byMethod and still gets its card, with 0.
        QVariantMap entry = card(method.id, method.label, kpis.byMethod.value(method.id, 0.0),
                                 texts.sTotalDeVentasCobradasMedianteArg0(method.label.toLower()));
        entry.insert(QStringLiteral("iconCode"), method.iconCode);
        // The low 32 bits are read as alpha, red, green, blue, so 0x80FF0000 is red at about half
        // opacity; fromRgba keeps the alpha.
        entry.insert(QStringLiteral("colorValue"), QColor::fromRgba(QRgb(quint32(method.colorValue))));
        cards.append(entry);
    }
    return cards;
}

// Asks only for a value, so an error beside it does not empty the chart.
QVariantList DashboardModel::salesHistory() const {
    if (!m_providers || !m_providers->historicalSalesProvider.hasValue())
        return {};
    return historyRows(m_providers->historicalSalesProvider.value());
}

QVariantMap DashboardModel::methodHistories() const {
    QVariantMap histories;
    if (!m_providers)
        return histories;
    for (const QString& id : m_heldHistories) {
        const auto& feed = m_providers->historicalPaymentMethodProvider(id);
        // Stricter than salesHistory: a history with an error is left out even if it has a value,
        // and one still loading has no key at all.
        if (feed.hasValue() && feed.error().isEmpty())
            histories.insert(id, historyRows(feed.value()));
    }
    return histories;
}

// Missing providers, loading, an error and an empty list all hide the section alike, with no
// message of their own.
bool DashboardModel::alertsShown() const {
    return m_providers && m_providers->stockAlertsProvider.hasValue() &&
           m_providers->stockAlertsProvider.error().isEmpty() && !m_providers->stockAlertsProvider.value().empty();
}

QVariantList DashboardModel::alerts() const {
    if (!alertsShown())
        return {};
    QVariantList rows;
    for (const StockAlert& alert : m_providers->stockAlertsProvider.value())
        rows.append(QVariantMap{{QStringLiteral("id"), alert.id},
                                {QStringLiteral("name"), alert.name},
                                {QStringLiteral("code"), alert.code},
                                {QStringLiteral("current"), DashboardFormats::formatStock(alert.currentStock)},
                                {QStringLiteral("minimum"), DashboardFormats::formatStock(alert.minStock)},
                                {QStringLiteral("isIngredient"), alert.isIngredient},
                                {QStringLiteral("images"), imageSources(alert.images.value_or(ImageList{}))}});
    return rows;
}

bool DashboardModel::topLoading() const {
    return !m_providers || (!m_providers->topProductsProvider.hasValue() &&
                            m_providers->topProductsProvider.error().isEmpty());
}

// Unlike kpisError, this reports an error even when a value exists, and topProducts is then empty.
QString DashboardModel::topError() const {
    return m_providers ? m_providers->topProductsProvider.error() : QString();
}

QVariantList DashboardModel::topProducts() const {
    // Not loading and without error means the feed has a value, which the loop below relies on.
    if (topLoading() || !topError().isEmpty())
        return {};
    const AppLocalizations& texts = currentL10n();
    QVariantList rows;
    for (const TopProductItem& item : m_providers->topProductsProvider.value())
        rows.append(QVariantMap{{QStringLiteral("id"), item.productId},
                                {QStringLiteral("name"), item.name},
                                {QStringLiteral("code"), item.code},
                                {QStringLiteral("units"), texts.sQuantityU(item.quantity)},
                                {QStringLiteral("revenue"), item.revenue},
                                {QStringLiteral("images"), imageSources(item.images.value_or(ImageList{}))}});
    return rows;
}

QVariantList DashboardModel::imageSources(const QList<QByteArray>& images) {
    QVariantList sources;
    for (const QByteArray& image : images) {
        // A picture in no known format gets no source: its place shows the fallback.
        QBuffer buffer;
        buffer.setData(image);
        // QImageReader opens the buffer itself for reading, as it is not open yet.
        QImageReader reader(&buffer);
        // An unreadable image adds an empty QUrl instead of being skipped, so the sources keep the
        // number and order of the images.
        sources.append(reader.canRead() ? MemoryImages::sourceFor(image) : QUrl());
    }
    return sources;
}

} // namespace brixo
