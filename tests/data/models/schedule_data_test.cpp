// The schedule text of fixed expenses: its four kinds, how texts read, and which ones tryParse refuses.
#include "data/models/schedule_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

TEST(ScheduleDataTest, DefaultsAndWrittenTextsReadBackAsTheSameLists) {
    // The expected texts are compared as whole strings, so they fix the spacing and the member
    // order: an annual schedule writes months before daysOfMonth.
    const struct {
        ScheduleData schedule;
        const char* text;
    } cases[] = {
        {ScheduleData::defaultFor(FixedExpenseFrequency::daily), R"({"hours":[8]})"},
        {ScheduleData::defaultFor(FixedExpenseFrequency::weekly), R"({"daysOfWeek":[1]})"},
        {ScheduleData::defaultFor(FixedExpenseFrequency::monthly), R"({"daysOfMonth":[1]})"},
        {ScheduleData::defaultFor(FixedExpenseFrequency::annual), R"({"months":[1],"daysOfMonth":[1]})"},
        {AnnualSchedule{{3, 9}, {15}}, R"({"months":[3,9],"daysOfMonth":[15]})"},
        {MonthlySchedule{{31, 1, 31}}, R"({"daysOfMonth":[31,1,31]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.schedule.toJson(), QString::fromLatin1(c.text));
        const std::optional<ScheduleData> read = ScheduleData::tryParse(QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(read);
        // Equality covers order and repeats: {31, 1, 31} must come back as three entries, neither
        // sorted nor reduced to {1, 31}.
        EXPECT_EQ(*read, c.schedule);
    }
}

// When several members are present, hours wins over daysOfWeek, and months beside daysOfMonth
// makes the schedule annual instead of monthly. A null member counts as absent, so "hours":null
// falls through to the weekly list, and an unknown member such as note is ignored.
TEST(ScheduleDataTest, MembersAreReadInTheirOrderOfPrecedence) {
    const struct {
        const char* text;
        ScheduleData expected;
    } cases[] = {
        {R"({"daysOfWeek":[2],"hours":[7,7]})", DailySchedule{{7, 7}}},
        {R"({"hours":null,"daysOfWeek":[3,1]})", WeeklySchedule{{3, 1}}},
        {R"({"daysOfMonth":[5],"note":"x"})", MonthlySchedule{{5}}},
        {R"({"daysOfMonth":[5],"months":[2]})", AnnualSchedule{{2}, {5}}},
        {R"({"hours":[]})", DailySchedule{{}}},
        // No range check while reading.
        {R"({"hours":[24,-1]})", DailySchedule{{24, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Uses fromJson because tryParse refuses some of these texts, for example the empty hours
        // list, which reads here as a daily schedule without hours.
        EXPECT_EQ(ScheduleData::fromJson(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(ScheduleDataTest, ObjectsWithoutAScheduleMemberFailWithTheirText) {
    // Months alone do not make an annual schedule; without a daysOfMonth list there is nothing to
    // read.
    for (const char* text : {"{}", R"({"months":[1]})", R"({"daysOfMonth":null})"}) {
        SCOPED_TRACE(text);
        try {
            (void)ScheduleData::fromJson(QString::fromLatin1(text));
            // Reached when fromJson returns instead of throwing. It records the failure without
            // leaving the loop, so the remaining texts are still checked.
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Invalid scheduleData JSON: "));
        }
        EXPECT_FALSE(ScheduleData::tryParse(QString::fromLatin1(text)));
    }
}

// The last text is 2^32 + 8: cut down to 32 bits it would become 8, a valid hour, so the number
// has to be refused before it is narrowed. 1.0 is refused as well, although its value is whole.
TEST(ScheduleDataTest, TryParseRefusesUnreadableAndInvalidTexts) {
    for (const char* text :
         {"", "not json", "[1,2]", "3", R"({"hours":[1.0]})", R"({"hours":["8"]})", R"({"hours":8})",
          R"({"hours":[]})", R"({"hours":[24]})", R"({"daysOfWeek":[0]})", R"({"daysOfWeek":[8]})",
          R"({"daysOfMonth":[0]})", R"({"daysOfMonth":[32]})", R"({"months":[13],"daysOfMonth":[1]})",
          R"({"months":[],"daysOfMonth":[1]})", R"({"months":[1],"daysOfMonth":[]})",
          R"({"hours":[4294967304]})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ScheduleData::tryParse(QString::fromLatin1(text)));
    }
    // The accepted edges next to the refused values above: hour 23 against 24, weekday 7 against
    // 8, day 31 against 32 and month 12 against 13.
    for (const char* text : {R"({"hours":[0,23]})", R"({"daysOfWeek":[7]})", R"({"daysOfMonth":[31]})",
                             R"({"months":[12],"daysOfMonth":[31]})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ScheduleData::tryParse(QString::fromLatin1(text)));
    }
}

TEST(ScheduleDataTest, ADecodedObjectIsReadWithoutItsText) {
    const Json object = Json::parse(R"({"months":[3,9],"daysOfMonth":[31]})");
    const ScheduleData schedule = ScheduleData::fromMap(object);
    EXPECT_EQ(schedule.frequency(), FixedExpenseFrequency::annual);
    // For an annual schedule the first list holds the months, not the days.
    EXPECT_EQ(schedule.firstList(), (std::vector<int>{3, 9}));
}

} // namespace
} // namespace brixo
