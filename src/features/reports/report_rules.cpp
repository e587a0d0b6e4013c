/*
 * Turns report figures into the text, ratios and layout sizes the report screens show. The ratio
 * functions guard their divisor and return plain percentages, and the text functions build on them
 * through one shared rounding helper. The stock filter functions read one filter state, where
 * "all" and a blank query count as unset. ReportRules hands these results on to QML and adds the
 * money format.
 */
#include "features/reports/report_rules.h"

#include "core/components/breakpoints.h"
#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

#include <cmath>

namespace brixo {
namespace report_texts {
namespace {

QString fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounds at the shown precision first: -0.04 with one decimal scales to -0.4, rounds to zero
    // and so prints "0.0" instead of "-0.0".
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    return QString::number(value, 'f', decimals);
}

} // namespace

QString percent(double value) {
    return fixed(value, 1) + QLatin1Char('%');
}

QString growth(double pct) {
    // The sign is chosen from the unrounded figure: 0 gives "+0.0%", while -0.04 gives "0.0%"
    // without a plus.
    return (pct >= 0 ? QStringLiteral("+") : QString()) + percent(pct);
}

double share(double amount, double total) {
    return total > 0 ? amount / total * 100.0 : 0.0;
}

QString shareTitle(double amount, double total) {
    // 1 of 3 reads "33%" here and "33.3%" in the legend.
    return fixed(share(amount, total), 0) + QLatin1Char('%');
}

QString shareLegend(double amount, double total) {
    return percent(share(amount, total));
}

QString quantity(double value) {
    // The test is for an exact whole number, so 4.999 takes the second branch and reads "5.00".
    return value == std::trunc(value) ? fixed(value, 0) : QString::number(value, 'f', 2);
}

double margin(double profit, double revenue) {
    // Only zero revenue is guarded; a negative one still divides, so -20 over -100 gives 20.
    return revenue != 0 ? profit / revenue * 100.0 : 0.0;
}

double averageTicket(double totalSales, qint64 salesCount) {
    return salesCount >= 1 ? totalSales / double(salesCount) : 0.0;
}

QString profitableBanner(double marginPct) {
    return QStringLiteral("Tu negocio genera utilidad. Por cada $100 vendidos, ganas $") + fixed(marginPct, 1) +
           QLatin1Char('.');
}

QString stockCount(bool haveRows, int count) {
    if (!haveRows)
        return QStringLiteral("—");
    if (count == 1)
        return currentL10n().s1Articulo();
    return QString::number(count) + QStringLiteral(" artículos");
}

int activeStockFilters(const InventoryStockFilterState& filter) {
    // Each set filter adds 1, so the result runs from 0 to 3.
    return int(filter.status != InventoryStockStatusFilter::all) +
           int(filter.type != InventoryStockTypeFilter::all) + int(!filter.searchQuery.trimmed().isEmpty());
}

QString stockFilterDescription(const InventoryStockFilterState& filter) {
    const AppLocalizations& texts = currentL10n();
    const QString query = filter.searchQuery.trimmed();
    // An unset filter becomes nullopt but keeps its place and label in the list.
    const auto valueOf = [](bool set, const QString& text) { return set ? std::optional(text) : std::nullopt; };
    return buildFilterDescription(
        texts, {{texts.sBusqueda(), valueOf(!query.isEmpty(), query)},
                {QStringLiteral("Tipo"), valueOf(filter.type != InventoryStockTypeFilter::all, label(filter.type))},
                {QStringLiteral("Estado"),
                 valueOf(filter.status != InventoryStockStatusFilter::all, label(filter.status))}});
}

bool stockFiltersStacked(double width) {
    return width < breakpoints::medium;
}

double stockTableHeight(double width) {
    return width >= breakpoints::compact ? 560 : 620;
}

} // namespace report_texts

ReportRules* ReportRules::create(QQmlEngine*, QJSEngine*) {
    return new ReportRules;
}

QString ReportRules::money(double amount) {
    return QLatin1Char('$') + CurrencyFormatter::formatPrice(amount);
}

} // namespace brixo
