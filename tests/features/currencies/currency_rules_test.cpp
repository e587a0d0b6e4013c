/*
 * Checks the pure currency rules without a database, a model or a window: reading and refusing
 * input, filtering the rate field, formatting rates, choosing the reference currency and planning
 * a change of base. Most tests are tables or short lists of input and expected output, so a new
 * edge case is usually one more line.
 */
#include "core/l10n/l10n.h"
#include "data/records/currency.h"
#include "features/currencies/currency_rules.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class CurrencyRulesTest : public testing::Test {
protected:
    // The refusals and their expected texts are compared literally, so the language has to be
    // fixed first.
    CurrencyRulesTest() { setCurrentLanguage(AppLanguage::en); }
};

TEST_F(CurrencyRulesTest, TheSaveChecksTheFieldsInOrder) {
    struct Case {
        const char* code;
        const char* name;
        const char* rate;
        const char* symbol;
        bool isBase;
        const char* refusal;
    };
    // The first row breaks all four fields and gets the code's message; later rows repair them one
    // at a time, giving the order code, name, symbol, rate. Checks see the trimmed input: " A "
    // counts as one character and " eur " as a valid code. An empty rate passes because it is read
    // as 1, and a zero rate passes for the base currency.
    const Case cases[] = {
        {"", " A ", "0", "  ", false, "Code is required"},
        {"   ", "Euro", "1.0", "€", false, "Code is required"},
        {"EURO", "Euro", "1.0", "€", false, "Code must be 3 uppercase letters"},
        {"EU", "Euro", "1.0", "€", false, "Code must be 3 uppercase letters"},
        {"E1R", "Euro", "1.0", "€", false, "Code must be 3 uppercase letters"},
        {" eur ", " A ", "0", "  ", false, "Name must be at least 2 characters"},
        {"EUR", "A", "1.0", "€", false, "Name must be at least 2 characters"},
        {"EUR", "AB", "1.0", "  ", false, "Symbol is required"},
        {"EUR", "AB", "0", "€", false, "Rate must be greater than 0"},
        {"EUR", "AB", "0.00000000", "€", false, "Rate must be greater than 0"},
        {"EUR", "AB", "0.00000001", "€", false, ""},
        {"EUR", "AB", "", "€", false, ""},
        {"EUR", "AB", "0", "€", true, ""},
        {" eur ", "  Euro  ", "1.08", " € ", false, ""},
    };
    for (const Case& c : cases) {
        const CurrencyInput input = CurrencyInput::read(c.code, c.name, c.rate, c.symbol);
        // The typed fields are streamed on failure, because the loop alone would not tell which
        // row was wrong.
        EXPECT_EQ(currencyInputError(input, c.isBase), QString::fromUtf8(c.refusal))
            << c.code << " / " << c.name << " / " << c.rate << " / " << c.symbol;
    }
}

TEST_F(CurrencyRulesTest, TheInputIsReadTrimmedWithAnUnreadableRateAsOne) {
    const CurrencyInput euro = CurrencyInput::read(" eur ", "  Euro  ", "1.08", " € ");
    EXPECT_EQ(euro.code, "EUR");
    EXPECT_EQ(euro.name, "Euro");
    EXPECT_EQ(euro.symbol, "€");
    EXPECT_DOUBLE_EQ(euro.rate, 1.08);
    EXPECT_DOUBLE_EQ(CurrencyInput::read("EUR", "Euro", "", "€").rate, 1.0);
    // "5." is what the field holds while a decimal is being typed; it reads as 5 and does not fall
    // back to 1.
    EXPECT_DOUBLE_EQ(CurrencyInput::read("EUR", "Euro", "5.", "€").rate, 5.0);
    EXPECT_DOUBLE_EQ(CurrencyInput::read("EUR", "Euro", "0.00000001", "€").rate, 1e-8);
}

TEST_F(CurrencyRulesTest, TheRateFieldKeepsTheLongestReadablePrefix) {
    // The text is cut, not rounded: 1.123456789 keeps eight decimals and ends in 78. A digit must
    // come first, so ".5" and "-3" leave nothing, while "1..2" stops after its first point.
    // Leading zeros stay, a comma ends the number, and digits outside ASCII are not accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"1.123456789", "1.12345678"},
        {"12.5x", "12.5"},
        {".5", ""},
        {"abc", ""},
        {"", ""},
        {"1..2", "1."},
        {"-3", ""},
        {"007", "007"},
        {"1,5", "1"},
        {"٣", ""},
        {"0.00000001", "0.00000001"},
        {"1.0", "1.0"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(filterRateText(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;
}

TEST_F(CurrencyRulesTest, RatesAreShownWithEightDecimalsInTheDialogAndConvertedOnTheCard) {
    EXPECT_EQ(rateFieldText(1.5), "1.50000000");
    EXPECT_EQ(rateFieldText(1.0), "1.00000000");
    EXPECT_EQ(currencyConversionText({"e", "EUR", "Euro", 1.08, "€", false}, "USD"),
              "1 EUR = 1.08 USD  |  1 USD = 0.9259 EUR");
    // 1 / 36 = 0.02777..., rounded to four decimals as 0.0278, while the direct rate is printed
    // without padding.
    EXPECT_EQ(currencyConversionText({"b", "VES", "Bolívar", 36, "Bs", false}, "USD"),
              "1 VES = 36 USD  |  1 USD = 0.0278 VES");
    // A zero rate has no inverse, so the reverse side is shown as 0 instead of the result of a
    // division by zero.
    EXPECT_EQ(currencyConversionText({"z", "XXX", "Zero", 0, "?", false}, "USD"),
              "1 XXX = 0 USD  |  1 USD = 0 XXX");
}

TEST_F(CurrencyRulesTest, TheReferenceIsTheFirstBaseElseTheFirstCurrency) {
    const CurrencyViewModel usd{"u", "USD", "Dollar", 1, "$", false};
    const CurrencyViewModel eur{"e", "EUR", "Euro", 1.08, "€", true};
    const CurrencyViewModel gbp{"g", "GBP", "Pound", 1.3, "£", true};
    // An empty list has no reference, and -1 says so; callers must check for it before indexing.
    EXPECT_EQ(referenceCurrencyIndex({}), -1);
    EXPECT_EQ(referenceCurrencyIndex({usd}), 0);
    // Two currencies are marked as base here, and the earlier one in the list wins.
    EXPECT_EQ(referenceCurrencyIndex({usd, eur, gbp}), 1);
}

TEST_F(CurrencyRulesTest, SetAsBaseWritesTheChosenCurrencyFirstThenUnsetsTheOthers) {
    const Currency usd{"u", "USD", "Dollar", 1, "$", true};
    const Currency eur{"e", "EUR", "Euro", 1.08, "€", false};
    const Currency gbp{"g", "GBP", "Pound", 1.3, "£", true};
    const Currency cop{"c", "COP", "Peso", 0.00025, "$", false};

    const std::vector<Currency> writes = baseSwitchWrites({usd, eur, gbp, cop}, "e");
    // Four currencies go in but three are written: COP is neither chosen nor a base, so it needs
    // no change. GBP is a second base and is unset along with USD.
    ASSERT_EQ(writes.size(), 3u);
    // Only the base flag differs from the input; the rate stays 1.08. Because this write comes
    // first, a failure right after it leaves two bases rather than none.
    EXPECT_EQ(writes[0], (Currency{"e", "EUR", "Euro", 1.08, "€", true}));
    EXPECT_EQ(writes[1], (Currency{"u", "USD", "Dollar", 1, "$", false}));
    EXPECT_EQ(writes[2], (Currency{"g", "GBP", "Pound", 1.3, "£", false}));
    // A currency deleted elsewhere in the meantime: unsetting the others would leave no base at all.
    EXPECT_TRUE(baseSwitchWrites({usd, eur}, "gone").empty());
}

} // namespace
} // namespace brixo
