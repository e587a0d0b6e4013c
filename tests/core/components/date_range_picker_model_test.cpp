/*
 * Checks the two models behind choosing a date range: the calendar that turns taps into a start
 * and an end, and the report filters that hold the chosen range. The picker is driven by a table
 * of tap sequences, then by resets that move the visible month to its limits. The filters get a
 * fixed moment first, because their presets and the resolved preset are worked out from it.
 */
#include "core/components/date_range_picker_model.h"
#include "core/components/report_filters_model.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// An invalid QDate in start or end means the picker must hold none. Two invalid dates compare
// equal, so the same checks serve both situations.
struct PickCase {
    const char* name;
    std::vector<QDate> taps;
    QDate start;
    QDate end;
};

class DateRangePickerModelTest : public testing::TestWithParam<PickCase> {};

TEST_P(DateRangePickerModelTest, TapsPickStartThenEnd) {
    DateRangePickerModel picker;
    // The maximum has to be set before the taps, since pick refuses later days: with the 15th as
    // the limit, a tap on the 16th leaves the start at the 1st and the end unset.
    picker.setMaximum(QDate(2026, 12, 15));
    for (const auto& day : GetParam().taps)
        picker.pick(day);
    EXPECT_EQ(picker.start(), GetParam().start);
    EXPECT_EQ(picker.end(), GetParam().end);
}

// The lambda turns the name of each case into part of the test's name, so names must be unique and
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateRangePickerModelTest,
    testing::Values(
        PickCase{"start", {QDate(2026, 12, 1)}, QDate(2026, 12, 1), {}},
        PickCase{"range", {QDate(2026, 12, 1), QDate(2026, 12, 14)}, QDate(2026, 12, 1), QDate(2026, 12, 14)},
        PickCase{"oneDay", {QDate(2026, 12, 3), QDate(2026, 12, 3)}, QDate(2026, 12, 3), QDate(2026, 12, 3)},
        PickCase{"beforeStartRestarts", {QDate(2026, 12, 5), QDate(2026, 12, 2)}, QDate(2026, 12, 2), {}},
        PickCase{"thirdTapRestarts",
                 {QDate(2026, 12, 1), QDate(2026, 12, 4), QDate(2026, 11, 20)},
                 QDate(2026, 11, 20),
                 {}},
        PickCase{"afterTodayRefused", {QDate(2026, 12, 1), QDate(2026, 12, 16)}, QDate(2026, 12, 1), {}},
        PickCase{"before2020Refused", {QDate(2019, 12, 31)}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateRangePickerModelTest, MonthsStayWithinTheBounds) {
    DateRangePickerModel picker;
    picker.setMaximum(QDate(2026, 12, 15));
    // Months count from 0, and the picker opens on the month of the start: January 2020 gives 0,
    // though the range ends in February. It is also the earliest month, so going back changes
    // nothing.
    picker.reset(QDate(2020, 1, 10), QDate(2020, 2, 1));
    EXPECT_EQ(picker.year(), 2020);
    EXPECT_EQ(picker.month(), 0);
    EXPECT_EQ(picker.endMoment(), QDate(2020, 2, 1).startOfDay()) << "a confirmed end is its day's midnight";
    EXPECT_FALSE(picker.canGoBack());
    picker.showPreviousMonth();
    EXPECT_EQ(picker.month(), 0);
    picker.reset({}, {});
    EXPECT_FALSE(picker.start().isValid());
    EXPECT_EQ(picker.month(), 11) << "without a range the picker shows today's month";
    EXPECT_FALSE(picker.canGoForward());
}

TEST(ReportFiltersModelTest, ResolvesAndOffersPresetsAtItsMoment) {
    ReportFiltersModel filters;
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 30));
    filters.setNow(now);
    EXPECT_EQ(filters.resolvedPreset(), ReportFiltersModel::All);
    EXPECT_FALSE(filters.hasStart());
    filters.setStart(filters.presetStart(ReportFiltersModel::ThisWeek));
    filters.setEnd(filters.presetEnd(ReportFiltersModel::ThisWeek));
    EXPECT_EQ(filters.start(), QDate(2026, 12, 14).startOfDay());
    EXPECT_EQ(filters.resolvedPreset(), ReportFiltersModel::ThisWeek);
    EXPECT_EQ(filters.chipLabel(), QStringLiteral("14/12/2026 - 16/12/2026"));
    // Only the moment moves on; the stored end stays on the 16th and so no longer falls on today.
    filters.setNow(now.addDays(1));
    EXPECT_EQ(filters.resolvedPreset(), ReportFiltersModel::Custom) << "left open over midnight";
    EXPECT_FALSE(filters.presetStart(ReportFiltersModel::All).isValid());
}

} // namespace
} // namespace brixo
