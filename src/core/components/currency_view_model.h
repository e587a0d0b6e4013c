#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace brixo {

struct Currency;
class AppLocalizations;

// A currency as the screens see it.
struct CurrencyViewModel {
    QString id;
    QString code;
    QString name;
    double exchangeRate = 1.0;
    QString symbol;
    bool isBase = false;

    [[nodiscard]] static CurrencyViewModel fromCurrency(const Currency& currency);
    bool operator==(const CurrencyViewModel&) const = default;
};

// The code amounts are shown with; "USD" while the base currency is missing.
[[nodiscard]] QString baseCode(const CurrencyViewModel* base);

// prefix + formatted amount, then " " + base code when asked.
[[nodiscard]] QString currencyText(double amount, const QString& prefix, bool showCode,
                                   const QString& baseCode);

// Whether an amount opens the equivalents popover: some currency has another code than the base.
[[nodiscard]] bool amountHasEquivalents(const QList<CurrencyViewModel>& currencies, const QString& baseCode);

struct CurrencyEquivalent {
    QString code;
    QString name;
    QString value;
    bool highlighted = false;
};

// One row per currency: the base amount converted through the reference currency (the one with the base
// code, else the first), 0 for a rate of 0.
[[nodiscard]] QList<CurrencyEquivalent>
currencyEquivalents(double amount, const QList<CurrencyViewModel>& currencies, const QString& baseCode);

struct CurrencyPopupPlacement {
    bool below = true;
    double maxHeight = 360;
    QRectF card; // the card's anchored corner and width; its height is the maximum
};

// Where the equivalents card opens next to its anchor on a screen of this size.
[[nodiscard]] CurrencyPopupPlacement currencyPopupPlacement(const QRectF& anchor, const QSizeF& screen);

struct CurrencyRateRow {
    QString code;
    QString name;
    QString perBase; // units of the currency for one base unit, with the row's code
    QString inBase;  // base units for one unit of the currency, with the base code
};

// The rows of the exchange-rates card, or none when it shows nothing.
[[nodiscard]] QList<CurrencyRateRow> currencyRateRows(const QList<CurrencyViewModel>& currencies);

} // namespace brixo
