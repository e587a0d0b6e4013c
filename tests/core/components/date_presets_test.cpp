/*
 * Checks the date filter logic: turning a preset and a moment into a range, turning a range back
 * into the preset it matches, and writing both as text. The moment is handed in rather than read
 * from the clock, so the cases hold on whatever day they run. Tables carry the calendar cases and
 * loops feed them to presetRange and resolvePreset, the second often working on the output of the
 * first. Cases on clock-change days show that starts follow the calendar and not a count of hours.
 */
#include "core/components/date_presets.h"
#include "core/l10n/l10n.h"
#include "core/l10n/qstring_printer.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Madrid changes its clocks on 29 March and 25 October 2026, which gives the cases below one day
// of 23 hours and one of 25. A named zone also keeps the results independent of the machine's own
// zone.
const QTimeZone madrid("Europe/Madrid");

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), madrid);
}

// The expected texts are English literals, so the language is fixed here and not taken from the
// system.
const AppLocalizations& en() {
    return l10nForLanguage(AppLanguage::en);
}

// 14 December 2026 is a Monday, so thisWeek starts on that same day, and Sunday the 20th still
// goes back to it: weeks run from Monday to Sunday.
TEST(DatePresetsTest, PresetStartsAtADaysStartAndEndsNow) {
    const struct {
        DatePreset preset;
        QDateTime now;
        QDateTime start;
    } cases[] = {
        {DatePreset::today, at(2026, 12, 14, 15, 30), at(2026, 12, 14)},
        {DatePreset::thisWeek, at(2026, 12, 14, 15, 30), at(2026, 12, 14)},
        {DatePreset::thisWeek, at(2026, 12, 20, 9, 0), at(2026, 12, 14)},
        {DatePreset::thisMonth, at(2026, 12, 14, 15, 30), at(2026, 12, 1)},
        // The clocks went back at 03:00 that Sunday: stepping back 6 × 24 hours would land on Tuesday.
        {DatePreset::thisWeek, at(2026, 10, 25, 23, 30), at(2026, 10, 19)},
        {DatePreset::thisWeek, at(2026, 3, 29, 23, 30), at(2026, 3, 23)},
        {DatePreset::today, at(2026, 3, 29, 12, 0), at(2026, 3, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        const auto range = presetRange(c.preset, c.now);
        ASSERT_TRUE(range.start && range.end);
        EXPECT_EQ(*range.start, c.start);
        // QDateTime equality compares moments, so a start given in UTC, 13 December 23:00 for
        // Madrid's 14th, would pass the check above. The local time tells the two apart.
        EXPECT_EQ(range.start->time(), QTime(0, 0));
        EXPECT_EQ(*range.end, c.now);
    }
    EXPECT_FALSE(presetRange(DatePreset::all, at(2026, 1, 1)).start);
    EXPECT_FALSE(presetRange(DatePreset::custom, at(2026, 1, 1)).end);
}

TEST(DatePresetsTest, TodayStartsAtTheFirstValidMomentWhereTheZoneSkipsMidnight) {
    // Santiago de Chile moves its clocks forward at midnight in September.
    const QTimeZone santiago("America/Santiago");
    const QDateTime now(QDate(2026, 9, 6), QTime(12, 0), santiago);
    const auto start = *presetRange(DatePreset::today, now).start;
    EXPECT_TRUE(start.isValid());
    EXPECT_EQ(start.date(), QDate(2026, 9, 6));
    EXPECT_EQ(start, QDate(2026, 9, 6).startOfDay(santiago));
    // On this day the start is not 00:00, yet the range must still be recognised as today.
    // Comparing the start with a literal midnight would give custom.
    EXPECT_EQ(resolvePreset(presetRange(DatePreset::today, now), now), DatePreset::today);
}

// One range can fit several presets, and the narrowest wins: on a Monday this week is also today,
// and on 3 June, in a month that began on a Monday, this month is also this week. Ends are matched
// by day and not by time: a range ending at 08:00 still resolves at 09:00. A range without a start
// is all, even when it has an end.
TEST(DatePresetsTest, ResolvedPreset) {
    const auto monday = at(2026, 12, 14, 10, 0);
    const auto thursday = at(2026, 12, 17, 10, 0);
    const auto firstIsMonday = at(2026, 6, 3, 10, 0); // 1 June 2026 is a Monday
    const struct {
        DateRange range;
        QDateTime now;
        DatePreset expected;
    } cases[] = {
        {{}, thursday, DatePreset::all},
        {{std::nullopt, thursday}, thursday, DatePreset::all},
        {presetRange(DatePreset::thisWeek, monday), monday, DatePreset::today},
        {presetRange(DatePreset::thisWeek, thursday), thursday, DatePreset::thisWeek},
        {presetRange(DatePreset::thisMonth, thursday), thursday, DatePreset::thisMonth},
        {presetRange(DatePreset::thisMonth, at(2026, 12, 1, 8, 0)), at(2026, 12, 1, 9, 0), DatePreset::today},
        {presetRange(DatePreset::thisMonth, firstIsMonday), firstIsMonday, DatePreset::thisWeek},
        // Left open over midnight: the end is no longer today.
        {presetRange(DatePreset::today, thursday), thursday.addDays(1), DatePreset::custom},
        {{at(2026, 12, 1), at(2026, 12, 17)}, thursday, DatePreset::thisMonth},
        {{at(2026, 11, 3), at(2026, 11, 20)}, thursday, DatePreset::custom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePreset(c.range, c.now), c.expected) << c.now.toString(Qt::ISODate).toStdString();
}

TEST(DatePresetsTest, InclusiveEndIsTheLastMillisecondOfTheDay) {
    const auto end = inclusiveEnd(at(2026, 12, 14));
    EXPECT_EQ(end, QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999), madrid));
    // The time of day in the argument is dropped: 17:45 and 00:00 give the same end.
    EXPECT_EQ(inclusiveEnd(at(2026, 12, 14, 17, 45)), end);
    // The 25-hour day of the change back still ends at 23:59:59.999 local time.
    EXPECT_EQ(inclusiveEnd(at(2026, 10, 25, 1, 0)).time(), QTime(23, 59, 59, 999));
    // 25 × 3,600,000 − 1 = 89,999,999 ms. Adding 24 hours to the start of the day would end one
    // hour early.
    EXPECT_EQ(at(2026, 10, 25).msecsTo(inclusiveEnd(at(2026, 10, 25))), 25 * 3600 * 1000 - 1);
}

TEST(DatePresetsTest, TextsOfRangesAndFilters) {
    EXPECT_EQ(formatDateRange(en(), at(2026, 12, 1), at(2026, 12, 14)),
              QStringLiteral("01/12/2026 - 14/12/2026"));
    EXPECT_EQ(formatDateRange(en(), at(2026, 12, 1), std::nullopt), QStringLiteral("01/12/2026 - Today"));
    EXPECT_EQ(formatDateRange(en(), std::nullopt, at(2026, 12, 14)), QStringLiteral("Start - 14/12/2026"));
    // Without bounds the result is an empty optional, not an empty string. buildFilterDescription
    // leaves out such a value, as it does with User below.
    EXPECT_FALSE(formatDateRange(en(), std::nullopt, std::nullopt));

    EXPECT_EQ(buildFilterDescription(
                  en(), {{"Date", "01/12/2026 - Today"}, {"User", std::nullopt}, {"Type", "Sale"}}),
              QStringLiteral("Date: 01/12/2026 - Today | Type: Sale"));
    // A null string is left out just like an absent value, and once no entry remains the fallback
    // text takes over.
    EXPECT_EQ(buildFilterDescription(en(), {{"Date", QString()}, {"User", std::nullopt}}),
              QStringLiteral("No filters applied"));
    EXPECT_EQ(buildFilterDescription(en(), {}), QStringLiteral("No filters applied"));
}

TEST(DatePresetsTest, LabelsAndDetails) {
    const auto thursday = at(2026, 12, 17, 10, 0);
    EXPECT_EQ(presetLabel(DatePreset::all, en()), QStringLiteral("All dates"));
    EXPECT_EQ(presetLabel(DatePreset::custom, en()), QStringLiteral("Range"));
    EXPECT_EQ(presetDetail(DatePreset::today, {}, thursday, en()), QStringLiteral("17/12/2026"));
    EXPECT_EQ(presetDetail(DatePreset::thisWeek, {}, thursday, en()),
              QStringLiteral("14/12/2026 - 17/12/2026"));
    EXPECT_EQ(presetDetail(DatePreset::all, {}, thursday, en()), QString());
    EXPECT_EQ(presetDetail(DatePreset::custom, {}, thursday, en()), QStringLiteral("Select a range"));
    const DateRange custom{at(2026, 11, 3), std::nullopt};
    // An open end is written as "..." here, where formatDateRange writes "Today".
    EXPECT_EQ(presetDetail(DatePreset::custom, custom, thursday, en()), QStringLiteral("03/11/2026 - ..."));
    EXPECT_EQ(dateChipLabel({std::nullopt, thursday}, en()), QStringLiteral("All dates"));
}

} // namespace
} // namespace brixo
