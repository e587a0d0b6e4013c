/*
 * Pins how amounts and rates are written as text and how a currency converts to and from the base
 * currency.
 */
#include "core/formatting/currency_formatter.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(CurrencyFormatter, FormatPrice) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {4567.5, "4,567.50"},
        {0, "0.00"},
        {-3, "-3.00"},
        {2500.5, "2,500.50"},
        {13253.012, "13,253.01"},
        {1234567.891, "1,234,567.89"},
        {999.995, "1,000.00"},
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {-0.001, "0.00"},
        {100, "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyFormatter::formatPrice(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

// Four decimals at most, with trailing zeros and a bare point dropped.
TEST(CurrencyFormatter, FormatRate) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {
        {36, "36"}, {0.5, "0.5"}, {0.654321, "0.6543"}, {2.00001, "2"}, {0, "0"}, {1.1, "1.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyFormatter::formatRate(c.rate), QString::fromUtf8(c.text)) << c.rate;
}

struct TestCurrency {
    QString code;
    double exchangeRate;
};

TEST(CurrencyFormatter, ConversionsAgainstTheBase) {
    const TestCurrency base{QStringLiteral("USD"), 3.0}; // the base's own stored rate is not used
    const TestCurrency eur{QStringLiteral("EUR"), 1.1};
    const TestCurrency broken{QStringLiteral("XXX"), 0.0};
    EXPECT_EQ(CurrencyFormatter::currencyToBase(base, base), 1.0);
    EXPECT_EQ(CurrencyFormatter::baseToCurrency(base, base), 1.0);
    EXPECT_EQ(CurrencyFormatter::currencyToBase(eur, base), 1.1);
    // A rate is the base's worth of one unit: 1 EUR is 1.1 USD, so 1 USD is about 0.909 EUR.
    EXPECT_DOUBLE_EQ(CurrencyFormatter::baseToCurrency(eur, base), 1.0 / 1.1);
    // A zero rate gives 0 instead of a division by zero.
    EXPECT_EQ(CurrencyFormatter::baseToCurrency(broken, base), 0.0);
}

} // namespace
} // namespace brixo
