/*
 * Pins the exact texts for prices, rates, stock and currency equivalents, and the placement of the
 * equivalents popup. The tests call plain functions with fixed numbers, so no window or event loop
 * is involved. Most share one list of three currencies whose rates give the worth of one unit in
 * the base currency. Separate lists without a base currency or with a rate of 0 cover the
 * fallbacks.
 */
#include "core/components/currency_view_model.h"
#include "core/components/inventory_texts.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/l10n.h"
#include "core/l10n/qstring_printer.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

const AppLocalizations& en() {
    return l10nForLanguage(AppLanguage::en);
}
const AppLocalizations& es() {
    return l10nForLanguage(AppLanguage::es);
}

// A rate is the worth of one unit in the base, so an amount in the base is divided by it: 110 /
// 1.1 gives 100.00 euros and 110 / 0.0083 gives 13,253.01 CUP.
const QList<CurrencyViewModel> currencies{
    {"1", "USD", "US Dollar", 1, "$", true},
    {"2", "EUR", "Euro", 1.1, "€", false},
    {"3", "CUP", "Peso cubano", 0.0083, "CUP", false},
};

// Every amount and stock text the shared components write, one row each.
TEST(AmountTextsTest, OneTableOfTexts) {
    // Stock is cut to two decimals, not rounded: 2.349 gives 2.34. The rows 2.3 and 4.35 guard
    // that cut, since in binary 2.3 * 100 comes out just under 230 and a plain floor would show
    // 2.29. A stock that cuts to nothing, such as 0.004, reads "0" without decimals.
    const struct {
        const char* what;
        QString actual;
        const char* expected;
    } rows[] = {
        {"price", CurrencyFormatter::formatPrice(4567.5), "4,567.50"},
        {"negative price", CurrencyFormatter::formatPrice(-3), "-3.00"},
        {"amount with prefix", currencyText(2500.5, "$", false, "USD"), "$2,500.50"},
        {"amount with code", currencyText(2500.5, "", true, "USD"), "2,500.50 USD"},
        {"zero amount", currencyText(0, "$", false, "USD"), "$0.00"},
        {"rate whole", CurrencyFormatter::formatRate(36), "36"},
        {"rate cut", CurrencyFormatter::formatRate(0.654321), "0.6543"},
        {"rate per base", currencyRateRows(currencies)[0].perBase, "0.9091 EUR"},
        {"rate in base", currencyRateRows(currencies)[0].inBase, "1.1 USD"},
        {"equivalent base", currencyEquivalents(110, currencies, "USD")[0].value, "110.00"},
        {"equivalent EUR", currencyEquivalents(110, currencies, "USD")[1].value, "100.00"},
        {"equivalent CUP", currencyEquivalents(110, currencies, "USD")[2].value, "13,253.01"},
        {"stock whole", stockFigure(12), "12"},
        {"stock floored", stockFigure(2.349), "2.34"},
        {"stock two decimals", stockFigure(0.5), "0.50"},
        {"stock not below its value", stockFigure(2.3), "2.30"},
        {"stock 1.999", stockFigure(1.999), "1.99"},
        {"stock tiny", stockFigure(0.004), "0"},
        {"stock 4.35", stockFigure(4.35), "4.35"},
        {"label product en", stockLabel(en(), 12, std::nullopt), "12 in stock"},
        {"label kg es", stockLabel(es(), 2.349, UnitType::kg), "2.34 kg en stock"},
        {"label l es", stockLabel(es(), 0.5, UnitType::l), "0.50 l en stock"},
        {"label piece", stockLabel(es(), 3, UnitType::piece), "3 u en stock"},
        {"label g tiny", stockLabel(es(), 0.004, UnitType::g), "0 g en stock"},
        {"chip low", stockChipText(en(), 3, true), "3 available"},
        {"chip low ingredient", stockChipText(en(), 1.999, true), "1.99 available"},
        {"chip ok", stockChipText(en(), 12, false), "12 in stock"},
        {"chip zero es", stockChipText(es(), 0, false), "0 en stock"},
        {"subtitle en", searchSubtitle(en(), 1234.5, 2.349, UnitType::kg),
         "Unit price: $1,234.50 · 2.34 kg in stock"},
        {"subtitle es", searchSubtitle(es(), 10, 12, std::nullopt), "Precio unitario: $10.00 · 12 en stock"},
    };
    // The expected texts hold characters outside ASCII, so they are read as UTF-8. A failing row
    // prints its name and the loop goes on to the next.
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, QString::fromUtf8(row.expected)) << row.what;
}

// The search subtitle of the seven other languages: the amount, then " $".
TEST(AmountTextsTest, SearchSubtitleInTheOtherLanguages) {
    // The wording changes with the language, but the figures keep the comma for thousands and the
    // point for decimals.
    const struct {
        AppLanguage language;
        const char* expected;
    } rows[] = {
        {AppLanguage::de, "Stückpreis: 1,234.50 $ · 2.34 kg auf Lager"},
        {AppLanguage::fr, "Prix unitaire : 1,234.50 $ · 2.34 kg en stock"},
        {AppLanguage::it, "Prezzo unitario: 1,234.50 $ · 2.34 kg in giacenza"},
        {AppLanguage::ja, "単価: 1,234.50 $ · 在庫2.34 kg個"},
        {AppLanguage::pt, "Preço unitário: 1,234.50 $ · 2.34 kg em estoque"},
        {AppLanguage::ru, "Цена за единицу: 1,234.50 $ · На складе: 2.34 kg"},
        {AppLanguage::zh, "单价: 1,234.50 $ · 库存2.34 kg件"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(searchSubtitle(l10nForLanguage(row.language), 1234.5, 2.349, UnitType::kg),
                  QString::fromUtf8(row.expected))
            << languageCode(row.language).toStdString();
}

TEST(AmountTextsTest, EquivalentsReferenceAndHighlight) {
    // The rows keep the order of the currency list, so index 0 is the dollar, the base.
    const auto rows = currencyEquivalents(110, currencies, "USD");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].highlighted);
    EXPECT_FALSE(rows[1].highlighted);
    // No currency has the base code: the first is the reference and nothing is highlighted.
    const QList<CurrencyViewModel> noUsd{{"2", "EUR", "Euro", 1.1, "€", false},
                                         {"3", "CUP", "Peso", 0, "", false}};
    // The euro becomes the reference here, so 50 stays 50.00 although its rate is 1.1.
    const auto other = currencyEquivalents(50, noUsd, baseCode(nullptr));
    EXPECT_EQ(other[0].value, QStringLiteral("50.00"));
    EXPECT_EQ(other[1].value, QStringLiteral("0.00")) << "a rate of 0 converts to 0";
    EXPECT_FALSE(other[0].highlighted || other[1].highlighted);
    // The base currency alone offers nothing to convert to.
    EXPECT_TRUE(amountHasEquivalents(currencies, "USD"));
    EXPECT_FALSE(amountHasEquivalents({currencies[0]}, "USD"));
}

TEST(AmountTextsTest, RatesCardRows) {
    // A list holding just the base gives no rows, since the base is left out of its own card.
    EXPECT_TRUE(currencyRateRows({currencies[0]}).isEmpty());
    EXPECT_TRUE(currencyRateRows({}).isEmpty());
    const QList<CurrencyViewModel> noBase{{"2", "EUR", "Euro", 1.1, "€", false},
                                          {"3", "CUP", "Peso", 0, "", false}};
    const auto rows = currencyRateRows(noBase);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].perBase, QStringLiteral("1 EUR"))
        << "the first currency stands in as base and is a row";
    EXPECT_EQ(rows[0].inBase, QStringLiteral("1 EUR"));
    EXPECT_EQ(rows[1].perBase, QStringLiteral("0 CUP"));
}

TEST(AmountTextsTest, CurrencyPopupPlacement) {
    // The anchor is near the bottom of an 800 high window, so the card goes above it and ends 6
    // short of its top: 680 - 6 = 674.
    const auto above = currencyPopupPlacement(QRectF(100, 680, 80, 20), QSizeF(1000, 800));
    EXPECT_FALSE(above.below);
    EXPECT_DOUBLE_EQ(above.maxHeight, 360);
    EXPECT_DOUBLE_EQ(above.card.bottom(), 674);

    // The anchor ends at y 120, so the card starts at 126. Its right edge stops 8 short of the
    // window's 1000.
    const auto right = currencyPopupPlacement(QRectF(950, 100, 40, 20), QSizeF(1000, 800));
    EXPECT_TRUE(right.below);
    EXPECT_DOUBLE_EQ(right.card.right(), 992);
    EXPECT_DOUBLE_EQ(right.card.top(), 126);

    // In a window 250 wide the card's left may be negative, so callers can't assume it starts
    // inside the window.
    const auto narrow = currencyPopupPlacement(QRectF(30, 100, 40, 20), QSizeF(250, 800));
    EXPECT_DOUBLE_EQ(narrow.card.left(), -15);

    const auto tight = currencyPopupPlacement(QRectF(10, 10, 40, 20), QSizeF(1000, 100));
    EXPECT_DOUBLE_EQ(tight.maxHeight, 80) << "the height limit never drops below 80";
    EXPECT_DOUBLE_EQ(tight.card.left(), 10);
}

} // namespace
} // namespace brixo
