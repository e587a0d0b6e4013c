#pragma once

#include <QString>

namespace brixo {

// Money amounts in the application's one fixed number format, and exchange rates against the base
// currency. A currency is any record with `code` and `exchangeRate` (the value of one unit in base units).
class CurrencyFormatter {
public:
    // "#,##0.00" of en_US: comma groups, exactly two decimals (halves away from zero), a leading "-".
    [[nodiscard]] static QString formatPrice(double amount);
    // A whole rate as its integer digits; else four decimals without trailing zeros and point.
    [[nodiscard]] static QString formatRate(double rate);

    template <class Currency>
    [[nodiscard]] static double currencyToBase(const Currency& currency, const Currency& base) {
        return currency.code == base.code ? 1.0 : currency.exchangeRate;
    }

    template <class Currency>
    [[nodiscard]] static double baseToCurrency(const Currency& currency, const Currency& base) {
        if (currency.code == base.code)
            return 1.0;
        return currency.exchangeRate == 0.0 ? 0.0 : 1.0 / currency.exchangeRate;
    }
};

} // namespace brixo
