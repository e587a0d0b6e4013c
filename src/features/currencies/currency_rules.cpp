/*
 * Holds the rules of the currencies screen as functions without state of their own, shared by the
 * list model and the form. A typed rate passes filterRateText() first, then CurrencyInput::read()
 * makes it a number and currencyInputError() judges it. The other functions pick the reference
 * currency, print conversions and plan a change of base without writing anything themselves.
 */
#include "features/currencies/currency_rules.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/l10n.h"
#include "data/records/currency.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace brixo {

CurrencyInput CurrencyInput::read(const QString& code, const QString& name, const QString& rateText,
                                  const QString& symbol) {
    bool readable = false;
    // The C locale keeps the point as decimal sign on every PC. An empty field does not read as a
    // number, so it becomes 1.0 and passes the rate check.
    const double rate = QLocale::c().toDouble(rateText.trimmed(), &readable);
    return {code.trimmed().toUpper(), name.trimmed(), symbol.trimmed(), readable ? rate : 1.0};
}

QString currencyInputError(const CurrencyInput& input, bool isBase) {
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    const AppLocalizations& l10n = currentL10n();
    if (input.code.isEmpty())
        return l10n.sElCodigoEsObligatorio();
    // The code arrives upper-cased, so "eur" passes as "EUR", while "EURO" and "E1R" are refused.
    if (!threeLetters.match(input.code).hasMatch())
        return l10n.sElCodigoDebeTener3LetrasMayusculas();
    if (input.name.size() < 2)
        return l10n.sElNombreDebeTenerAlMenos2Caracteres();
    if (input.symbol.isEmpty())
        return l10n.sElSimboloEsObligatorio();
    // The negated comparison refuses NaN as well as zero and negative rates.
    if (!isBase && !(input.rate > 0))
        return l10n.sLaTasaDebeSerMayorA0();
    return {};
}

QString filterRateText(const QString& text) {
    // ASCII digits only: a keyboard's other digit forms would not read back as a number.
    static const QRegularExpression leadingRate(QStringLiteral("^[0-9]+\\.?[0-9]{0,8}"));
    // "12a3" gives "12" and "1.123456789" gives "1.12345678"; ".5" does not match, and a failed
    // match captures an empty text.
    return leadingRate.match(text).captured(0);
}

QString rateFieldText(double rate) {
    // Eight decimals are also the most filterRateText() keeps, so 1.08 opens as "1.08000000" and
    // passes the filter unchanged.
    return QString::number(rate, 'f', 8);
}

int referenceCurrencyIndex(const QList<CurrencyViewModel>& currencies) {
    const auto base = std::find_if(currencies.begin(), currencies.end(),
                                   [](const CurrencyViewModel& currency) { return currency.isBase; });
    if (base != currencies.end())
        return static_cast<int>(base - currencies.begin());
    return currencies.isEmpty() ? -1 : 0;
}

QString currencyConversionText(const CurrencyViewModel& currency, const QString& baseCode) {
    const double rate = currency.exchangeRate;
    const double inverse = rate == 0 ? 0.0 : 1.0 / rate;
    // One arg() call fills all the places in a single pass, so a percent sign inside a code is not
    // taken for another place.
    return QStringLiteral("1 %1 = %2 %3  |  1 %3 = %4 %1")
        .arg(currency.code, CurrencyFormatter::formatRate(rate), baseCode,
             CurrencyFormatter::formatRate(inverse));
}

std::vector<Currency> baseSwitchWrites(const std::vector<Currency>& stored, const QString& id) {
    const auto chosen = std::find_if(stored.begin(), stored.end(),
                                     [&id](const Currency& currency) { return currency.id == id; });
    if (chosen == stored.end())
        return {};
    std::vector<Currency> writes;
    Currency made = *chosen;
    made.isBase = true;
    writes.push_back(made);
    for (const Currency& other : stored) {
        // Clears more than one old base if there are several: with A and C as bases, choosing B
        // writes B set, A unset, C unset.
        if (other.id == id || !other.isBase)
            continue;
        Currency unset = other;
        unset.isBase = false;
        writes.push_back(unset);
    }
    return writes;
}

} // namespace brixo
