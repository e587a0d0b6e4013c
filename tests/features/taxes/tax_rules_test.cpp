/*
 * Checks the tax input rules and date texts on plain values, then the range and month steps of the
 * day picker, with no database or window. Raw text passes through a filter or a check, and picked
 * days through storedTaxDay, before the results are compared. The cases fix which error wins, what
 * an empty field means and where the ranges end.
 */
#include "core/l10n/l10n.h"
#include "core/components/day_picker_model.h"
#include "features/taxes/tax_rules.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(TaxRulesTest, SaveChecksNameAndRateInOrder) {
    setCurrentLanguage(AppLanguage::en);
    // An empty rate or a lone point counts as 0, and both 0 and 100 are accepted. The name is
    // checked first, so "" with 100.01 reports the missing name. The trimmed name and the parsed
    // rate come back even when there is an error.
    const struct {
        const char* name;
        const char* rate;
        const char* storedName;
        double storedRate;
        const char* error;
    } cases[] = {
        {"IVA", "", "IVA", 0, ""},
        {"IVA", ".", "IVA", 0, ""},
        {"IVA", "0", "IVA", 0, ""},
        {"IVA", "100", "IVA", 100, ""},
        {"IVA", "18.5", "IVA", 18.5, ""},
        {"IVA", "100.01", "IVA", 100.01, "Rate must be between 0 and 100%"},
        {"   ", "18", "", 18, "Name is required"},
        {"", "100.01", "", 100.01, "Name is required"},
        {"  IVA  ", "5", "IVA", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.name << "\" \"" << c.rate << '"');
        const TaxInput input = checkTaxInput(c.name, c.rate);
        EXPECT_EQ(input.error, c.error);
        EXPECT_EQ(input.name, c.storedName);
        EXPECT_DOUBLE_EQ(input.rate, c.storedRate);
    }
}

TEST(TaxRulesTest, RateFieldKeepsDigitsWithOnePointElseEmpties) {
    // The filter drops the whole text when it breaks the rule, so "1.2.3" gives "" and not "1.23".
    // "18." and ".5" must pass, or a decimal could not be typed one character at a time.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"18", "18"}, {"18.", "18."}, {".5", ".5"}, {"", ""},  {"1.2.3", ""},
                 {"-5", ""},   {"1e3", ""},    {"12,5", ""}, {" 5", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(filterTaxRateText(c.typed), c.kept) << c.typed;
}

TEST(TaxRulesTest, NoteRateAndRangeTexts) {
    EXPECT_EQ(storedTaxNote("   "), std::nullopt);
    EXPECT_EQ(storedTaxNote(""), std::nullopt);
    EXPECT_EQ(storedTaxNote("  Solo en sala \n"), QString("Solo en sala"));

    EXPECT_EQ(taxRateText(18), "18.00%");
    EXPECT_EQ(taxRateText(5.5), "5.50%");
    EXPECT_EQ(taxRateFieldText(0), "0.00");

    const QDateTime start = storedTaxDay(QDate(2026, 3, 5));
    const QDateTime end = storedTaxDay(QDate(2026, 3, 10));
    // The card and detail texts differ in one case: with neither date the card text is empty,
    // while the detail says "Indefinida".
    const struct {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        const char* card;
        const char* detail;
    } ranges[] = {
        {start, end, "05/03/2026 → 10/03/2026", "05/03/2026 → 10/03/2026"},
        {start, std::nullopt, "Desde 05/03/2026", "Desde 05/03/2026"},
        {std::nullopt, end, "Hasta 10/03/2026", "Hasta 10/03/2026"},
        {std::nullopt, std::nullopt, "", "Indefinida"},
    };
    for (const auto& c : ranges) {
        EXPECT_EQ(taxRangeText(c.start, c.end), QString::fromUtf8(c.card));
        EXPECT_EQ(taxValidityText(c.start, c.end), QString::fromUtf8(c.detail));
    }
}

TEST(TaxRulesTest, PickedDayIsItsLocalMidnight) {
    const QDateTime stored = storedTaxDay(QDate(2026, 3, 5));
    EXPECT_EQ(stored.date(), QDate(2026, 3, 5));
    EXPECT_EQ(stored.time(), QTime(0, 0));
    EXPECT_EQ(stored.timeSpec(), Qt::LocalTime);
}

TEST(DayPickerModelTest, DaysStayWithinTwoThousandAndTwentyOneHundred) {
    DayPickerModel picker;
    EXPECT_EQ(picker.selected(), QDate::currentDate()) << "a field without a date starts on today";

    const struct {
        QDate day;
        bool selectable;
    } days[] = {{{1999, 12, 31}, false}, {{2000, 1, 1}, true}, {{2100, 1, 1}, true}, {{2100, 1, 2}, false}};
    for (const auto& c : days)
        EXPECT_EQ(picker.selectable(c.day), c.selectable) << c.day.toString(Qt::ISODate).toStdString();

    // The selectable range begins on 1 January 2000, so no month before this one can be shown.
    picker.reset(QDateTime(QDate(2000, 1, 20), QTime(0, 0)));
    EXPECT_FALSE(picker.canGoBack());
    // A day out of range is ignored and the selection stays on the 20th; it is not moved to the
    // nearest allowed day.
    picker.pick(QDate(1999, 12, 31));
    EXPECT_EQ(picker.selected(), QDate(2000, 1, 20));
    picker.pickDay(2000, 0, 3);
    EXPECT_EQ(picker.selected(), QDate(2000, 1, 3)) << "QML counts months from 0";
    EXPECT_EQ(picker.pickedMoment(), QDate(2000, 1, 3).startOfDay());

    // January 2100 has one selectable day, the 1st, and is the last month that can be shown.
    picker.reset(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(picker.canGoForward());
    EXPECT_TRUE(picker.canGoBack());
    // Going back from January must also lower the year: month 0 of 2100 becomes month 11 of 2099,
    // which is December.
    picker.showPreviousMonth();
    EXPECT_EQ(picker.year(), 2099);
    EXPECT_EQ(picker.month(), 11);
}

} // namespace
} // namespace brixo
