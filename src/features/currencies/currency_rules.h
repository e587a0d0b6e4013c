#pragma once

#include "core/components/currency_view_model.h"

#include <QList>
#include <QString>
#include <vector>

namespace brixo {

struct Currency;

// The dialog's fields as a save reads them: code trimmed and upper-cased, name and symbol trimmed, the rate
// read as a number (1.0 when the text does not read as one).
struct CurrencyInput {
    QString code;
    QString name;
    QString symbol;
    double rate = 1.0;

    [[nodiscard]] static CurrencyInput read(const QString& code, const QString& name, const QString& rateText,
                                            const QString& symbol);
};

// The first refusal of a save, in the order the dialog checks them, or empty when the input may be saved.
// The rate is only checked on a currency that is not the base one.
[[nodiscard]] QString currencyInputError(const CurrencyInput& input, bool isBase);

// The rate field keeps the longest leading part of the typed text that reads as digits, one optional point
// and at most eight decimals; a text that starts otherwise is emptied.
[[nodiscard]] QString filterRateText(const QString& text);

// The rate as the edit dialog opens with it: exactly eight decimals.
[[nodiscard]] QString rateFieldText(double rate);

// The currency whose code the cards print as the base: the first base currency, else the first one; -1 for
// an empty list.
[[nodiscard]] int referenceCurrencyIndex(const QList<CurrencyViewModel>& currencies);

// "1 EUR = 1.08 USD  |  1 USD = 0.9259 EUR"; a rate of 0 gives an inverse of 0.
[[nodiscard]] QString currencyConversionText(const CurrencyViewModel& currency, const QString& baseCode);

// The writes that make the currency of that id the base one, in the order they are made: the chosen
// currency first (its rate kept), then every other base currency unset. A failure part-way therefore never
// leaves the installation without a base currency. None when the chosen id is not in the list.
[[nodiscard]] std::vector<Currency> baseSwitchWrites(const std::vector<Currency>& stored, const QString& id);

} // namespace brixo
