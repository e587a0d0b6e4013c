/*
 * Builds the currency texts, rows and popup geometry that the screens show. A record is first
 * copied into a view model, and the other functions are stateless and work on lists of those. Two
 * of them convert amounts: one spreads a single amount over all currencies, the other lists rates
 * in both directions against the base. An empty list gives an empty result in each list function,
 * so callers can run them before currencies have loaded.
 */
#include "core/components/currency_view_model.h"

#include "core/formatting/currency_formatter.h"
#include "data/records/currency.h"

#include <algorithm>

namespace brixo {
namespace {

constexpr double cardWidth = 280;
constexpr double gap = 6;
constexpr double edge = 8;

} // namespace

CurrencyViewModel CurrencyViewModel::fromCurrency(const Currency& currency) {
    return {currency.id,           currency.code,   currency.name,
            currency.exchangeRate, currency.symbol, currency.isBase};
}

QString baseCode(const CurrencyViewModel* base) {
    return base ? base->code : QStringLiteral("USD");
}

QString currencyText(double amount, const QString& prefix, bool showCode, const QString& code) {
    QString text = prefix + CurrencyFormatter::formatPrice(amount);
    if (showCode)
        text += QLatin1Char(' ') + code;
    return text;
}

bool amountHasEquivalents(const QList<CurrencyViewModel>& currencies, const QString& code) {
    return std::any_of(currencies.begin(), currencies.end(),
                       [&code](const CurrencyViewModel& c) { return c.code != code; });
}

QList<CurrencyEquivalent> currencyEquivalents(double amount, const QList<CurrencyViewModel>& currencies,
                                              const QString& code) {
    if (currencies.isEmpty())
        return {};
    const auto reference = std::find_if(currencies.begin(), currencies.end(),
                                        [&code](const CurrencyViewModel& c) { return c.code == code; });
    // With no entry for the code, the first currency stands in as reference. The highlight below
    // still compares with the requested code, so no row is highlighted then.
    const QString referenceCode = reference != currencies.end() ? reference->code : currencies.first().code;
    QList<CurrencyEquivalent> rows;
    for (const auto& currency : currencies) {
        // The rate counts reference units per unit of the currency, hence the division: 10 at a
        // rate of 4 gives 2.5. The reference row keeps the amount whatever its own rate says, and
        // a rate of 0 gives 0 instead of an infinite value.
        const double value = currency.code == referenceCode ? amount
                             : currency.exchangeRate != 0   ? amount / currency.exchangeRate
                                                            : 0.0;
        rows.append(
            {currency.code, currency.name, CurrencyFormatter::formatPrice(value), currency.code == code});
    }
    return rows;
}

CurrencyPopupPlacement currencyPopupPlacement(const QRectF& anchor, const QSizeF& screen) {
    const double spaceBelow = screen.height() - anchor.bottom() - gap;
    const double spaceAbove = anchor.top() - gap;
    // A tie opens below. With an anchor from 100 to 120 on a screen 800 high, 674 is free below
    // and 94 above, so the card opens below at y 126 with the full 360.
    const bool below = spaceAbove <= spaceBelow;
    const double maxHeight = std::clamp((below ? spaceBelow : spaceAbove) - edge, 80.0, 360.0);
    // These bound the shift that keeps the card 8 from both screen edges. On a width of 400 with
    // the anchor at 200, the bounds are -192 and -88, so the card moves to x 112 and ends at 392.
    // Under a width of 296 the bounds cross, which std::clamp doesn't allow, so the card is
    // centred instead.
    const double highest = screen.width() - edge - anchor.left() - cardWidth;
    const double lowest = edge - anchor.left();
    const double shift = highest >= lowest ? std::clamp(0.0, lowest, highest)
                                           : (screen.width() - cardWidth) / 2 - anchor.left();
    const double x = anchor.left() + shift;
    const double y = below ? anchor.bottom() + gap : anchor.top() - gap - maxHeight;
    return {below, maxHeight, QRectF(x, y, cardWidth, maxHeight)};
}

QList<CurrencyRateRow> currencyRateRows(const QList<CurrencyViewModel>& currencies) {
    const bool anyOther = std::any_of(currencies.begin(), currencies.end(),
                                      [](const CurrencyViewModel& c) { return !c.isBase; });
    // Rates need a base and something to compare with it, so a single currency or a list of
    // nothing but base entries gives no rows.
    if (currencies.size() <= 1 || !anyOther)
        return {};
    const auto flagged = std::find_if(currencies.begin(), currencies.end(),
                                      [](const CurrencyViewModel& c) { return c.isBase; });
    const auto& base = flagged != currencies.end() ? *flagged : currencies.first();
    QList<CurrencyRateRow> rows;
    for (const auto& currency : currencies) {
        if (currency.isBase)
            continue;
        rows.append({currency.code, currency.name,
                     CurrencyFormatter::formatRate(CurrencyFormatter::baseToCurrency(currency, base)) +
                         QLatin1Char(' ') + currency.code,
                     CurrencyFormatter::formatRate(CurrencyFormatter::currencyToBase(currency, base)) +
                         QLatin1Char(' ') + base.code});
    }
    return rows;
}

} // namespace brixo
