// The due occurrences of fixed expenses, as pure functions of the fixed expense, now and its schedule,
// in a zone without daylight saving and in two zones with it.
#include "core/services/fixed_expense_schedule.h"

#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>
#include <time.h>

namespace brixo {
namespace {

// Sets the process's zone for the scope; QDateTime's local time follows TZ.
class ZoneScope {
public:
    // The old value is saved in the initializer list, before the body overwrites it.
    explicit ZoneScope(const char* zone)
        : m_previous(qgetenv("TZ")) {
        // Setting the variable is not enough by itself: tzset() makes the C library read it again.
        qputenv("TZ", zone);
        tzset();
    }
    // Runs at the end of the block, also when an assertion leaves the test early, so the next test
    // or case starts from the zone that was there before.
    ~ZoneScope() {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

// Gives local time in the zone in force at the call, so it must be called after the ZoneScope is
// set up. That is why the tables hold texts and not finished QDateTime values.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The frequency is monthly in every case, even for hours and weekdays, so the results rest on the
// keys of the schedule. A null last or end becomes an empty optional.
FixedExpense fixedExpense(const char* schedule, qint64 interval, const char* createdAt, const char* last,
                          const char* end) {
    return FixedExpense{.id = "fe1",
                        .category = "Alquiler",
                        .description = "Local",
                        .amount = 1500,
                        .userId = "admin",
                        .frequency = FixedExpenseFrequency::monthly,
                        .frequencyInterval = interval,
                        .scheduleData = QString::fromLatin1(schedule),
                        .lastGeneratedDate = last ? std::optional(at(last)) : std::nullopt,
                        .endDate = end ? std::optional(at(end)) : std::nullopt,
                        .active = true,
                        .createdAt = at(createdAt)};
}

QStringList pending(const FixedExpense& expense, const char* now) {
    QStringList dates;
    const std::optional<ScheduleData> schedule = ScheduleData::tryParse(expense.scheduleData);
    EXPECT_TRUE(schedule) << expense.scheduleData.toStdString();
    // EXPECT_TRUE records the failure but does not stop, so this return keeps the loop from
    // dereferencing an empty optional.
    if (!schedule)
        return dates;
    // Nothing is sorted or merged here, so the expected lists also check the order and the repeats
    // that pendingDates gives.
    for (const Occurrence& occurrence : pendingDates(expense, at(now), *schedule))
        dates.push_back(occurrence.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return dates;
}

struct Example {
    const char* name;
    const char* schedule;
    // Values below 1 act as 1: with 0 in E16 the first of every month is due, and with -1 every
    // Wednesday.
    qint64 interval;
    // The start point while nothing has been generated, with its time of day: in E8, created at
    // 10:30, the 08:00 of that morning is not due and the next day's is. For months the creation
    // month counts as 0 even if its day has passed, so E12, every 3 from January, begins on 1
    // April.
    const char* createdAt;
    // Takes over as the start point once set, for interval counts too. In E7, 10 January is day 0
    // and the 12th is next at interval 2; counted from 1 January, the 10th would be day 9 and the
    // 11th would come next.
    const char* last;
    // Covers the whole day whatever its time: in E11 an end of 15 March 00:00 still lets 08:00 on
    // that day through.
    const char* end;
    const char* now;
    // In E2 both 30 and 31 fall on 29 February and stay two occurrences, so the date stands twice.
    // In E14 the value 15 is listed twice and counts once.
    QStringList expected;
};

// Every date here is clear of the zones' changes, so the same local times hold in each.
const Example examples[] = {
    {"E1 before the 1st", R"({"daysOfMonth":[1]})", 1, "2024-01-10 10:30", nullptr, nullptr, "2024-01-31 23:00", {}},
    {"E1 on the 1st", R"({"daysOfMonth":[1]})", 1, "2024-01-10 10:30", nullptr, nullptr, "2024-02-01 00:30",
     {"2024-02-01 00:00"}},
    {"E2 month ends, leap year", R"({"daysOfMonth":[30,31]})", 1, "2023-12-01 09:00", "2024-01-31 00:00", nullptr,
     "2024-05-01 12:00",
     {"2024-02-29 00:00", "2024-02-29 00:00", "2024-03-30 00:00", "2024-03-31 00:00", "2024-04-30 00:00",
      "2024-04-30 00:00"}},
    {"E2b month ends", R"({"daysOfMonth":[30,31]})", 1, "2024-12-01 09:00", "2025-01-31 00:00", nullptr,
     "2025-03-01 12:00", {"2025-02-28 00:00", "2025-02-28 00:00"}},
    {"E3 annual day 31", R"({"months":[3,9],"daysOfMonth":[31]})", 1, "2025-01-01 10:00", nullptr, nullptr,
     "2025-12-31 00:00", {"2025-03-31 00:00", "2025-09-30 00:00"}},
    {"E4 annual 29 February", R"({"months":[2],"daysOfMonth":[29]})", 1, "2023-06-01 00:00", nullptr, nullptr,
     "2025-12-31 00:00", {"2024-02-29 00:00", "2025-02-28 00:00"}},
    {"E5 annual interval 2", R"({"months":[3],"daysOfMonth":[1]})", 2, "2024-10-01 10:00", nullptr, nullptr,
     "2026-12-31 00:00", {"2026-03-01 00:00"}},
    {"E6 three missed days", R"({"hours":[9]})", 1, "2024-03-01 08:00", "2024-03-04 09:00", nullptr,
     "2024-03-07 10:00", {"2024-03-05 09:00", "2024-03-06 09:00", "2024-03-07 09:00"}},
    {"E7 same evening", R"({"hours":[8,20]})", 2, "2024-01-01 08:00", "2024-01-10 20:00", nullptr,
     "2024-01-10 21:00", {}},
    {"E7 two days on", R"({"hours":[8,20]})", 2, "2024-01-01 08:00", "2024-01-10 20:00", nullptr,
     "2024-01-12 21:00", {"2024-01-12 08:00", "2024-01-12 20:00"}},
    {"E7b start day counts 0", R"({"hours":[8,20]})", 2, "2024-01-01 08:00", "2024-01-10 08:00", nullptr,
     "2024-01-10 21:00", {"2024-01-10 20:00"}},
    {"E8 not the creation morning", R"({"hours":[8]})", 1, "2024-01-10 10:30", nullptr, nullptr,
     "2024-01-11 09:00", {"2024-01-11 08:00"}},
    {"E9 Monday every 2 from a Wednesday", R"({"daysOfWeek":[1]})", 2, "2024-01-03 10:30", nullptr, nullptr,
     "2024-02-06 00:00", {"2024-01-08 00:00", "2024-01-22 00:00", "2024-02-05 00:00"}},
    {"E10 Friday every 2 from a Monday", R"({"daysOfWeek":[5]})", 2, "2024-01-01 10:30", nullptr, nullptr,
     "2024-01-27 00:00", {"2024-01-05 00:00", "2024-01-19 00:00"}},
    {"E10 after its first occurrence", R"({"daysOfWeek":[5]})", 2, "2024-01-01 10:30", "2024-01-05 00:00",
     nullptr, "2024-01-27 00:00", {"2024-01-19 00:00"}},
    {"E11 monthly on the end date", R"({"daysOfMonth":[15]})", 1, "2024-01-01 00:00", "2024-02-15 00:00",
     "2024-03-15 00:00", "2024-04-30 00:00", {"2024-03-15 00:00"}},
    {"E11 monthly after the end date", R"({"daysOfMonth":[20]})", 1, "2024-01-01 00:00", "2024-02-20 00:00",
     "2024-03-15 00:00", "2024-04-30 00:00", {}},
    {"E11 daily through the end day", R"({"hours":[8]})", 1, "2024-01-01 00:00", "2024-03-13 08:00",
     "2024-03-15 00:00", "2024-04-30 00:00", {"2024-03-14 08:00", "2024-03-15 08:00"}},
    {"E12 monthly every 3", R"({"daysOfMonth":[1]})", 3, "2024-01-10 10:30", nullptr, nullptr,
     "2024-07-02 00:00", {"2024-04-01 00:00", "2024-07-01 00:00"}},
    {"E12b two days every 3", R"({"daysOfMonth":[1,15]})", 3, "2024-01-10 10:30", nullptr, nullptr,
     "2024-07-02 00:00", {"2024-01-15 00:00", "2024-04-01 00:00", "2024-04-15 00:00", "2024-07-01 00:00"}},
    {"E13 Monday and Friday every 2", R"({"daysOfWeek":[1,5]})", 2, "2024-01-03 10:30", nullptr, nullptr,
     "2024-02-03 00:00",
     {"2024-01-05 00:00", "2024-01-15 00:00", "2024-01-19 00:00", "2024-01-29 00:00", "2024-02-02 00:00"}},
    {"E14 a day listed twice", R"({"daysOfMonth":[15,15]})", 1, "2024-01-01 00:00", nullptr, nullptr,
     "2024-01-31 00:00", {"2024-01-15 00:00"}},
    {"E15 unsorted days", R"({"daysOfMonth":[31,1]})", 1, "2024-01-01 12:00", nullptr, nullptr,
     "2024-02-29 23:00", {"2024-01-31 00:00", "2024-02-01 00:00", "2024-02-29 00:00"}},
    {"E16 interval 0", R"({"daysOfMonth":[1]})", 0, "2024-01-10 10:30", nullptr, nullptr, "2024-04-02 00:00",
     {"2024-02-01 00:00", "2024-03-01 00:00", "2024-04-01 00:00"}},
    {"E16 interval -1", R"({"daysOfWeek":[3]})", -1, "2024-01-01 10:30", nullptr, nullptr, "2024-01-18 00:00",
     {"2024-01-03 00:00", "2024-01-10 00:00", "2024-01-17 00:00"}},
    {"clock behind the start point", R"({"hours":[9]})", 1, "2024-01-01 00:00", "2024-03-07 09:00", nullptr,
     "2024-03-06 10:00", {}},
};

// The parameter is the name of the time zone in which the whole table is run.
class PendingDatesTest : public testing::TestWithParam<const char*> {};

TEST_P(PendingDatesTest, WorkedExamplesGiveTheirOccurrences) {
    // Must come before the loop, since the dates are built from their texts inside it.
    const ZoneScope zone(GetParam());
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        // The message after the comparison is built on failure alone; it computes the dates again
        // to print them in one line.
        EXPECT_EQ(pending(fixedExpense(e.schedule, e.interval, e.createdAt, e.last, e.end), e.now), e.expected)
            << pending(fixedExpense(e.schedule, e.interval, e.createdAt, e.last, e.end), e.now)
                   .join(", ")
                   .toStdString();
    }
}

// The same expectations hold in all three zones, so a difference in one of them points to a
// calculation that depends on the zone's offset or clock changes.
INSTANTIATE_TEST_SUITE_P(Zones, PendingDatesTest, testing::Values("UTC", "Europe/Madrid", "America/Havana"));

// Madrid skips 02:00 to 03:00 on 31 March, so the 02:00 occurrence lands on 03:00; Havana skips
// midnight on 10 March, which gives 01:00. In autumn Havana's midnight and Madrid's 02:00 happen
// twice and must yield one occurrence each.
TEST(PendingDatesZoneTest, SkippedTimesMoveToTheEndOfTheGapAndRepeatedOnesCountOnce) {
    const struct {
        const char* zone;
        // Weekdays run from 1 for Monday to 7 for Sunday; 3 November 2024 is a Sunday.
        const char* schedule;
        const char* last;
        const char* now;
        QStringList expected;
    } cases[] = {
        {"Europe/Madrid", R"({"hours":[2]})", "2024-03-30 02:00", "2024-03-31 12:00", {"2024-03-31 03:00"}},
        {"America/Havana", R"({"daysOfMonth":[10]})", "2024-02-10 00:00", "2024-03-20 12:00", {"2024-03-10 01:00"}},
        {"America/Havana", R"({"daysOfWeek":[7]})", "2024-10-27 00:00", "2024-11-04 12:00", {"2024-11-03 00:00"}},
        {"Europe/Madrid", R"({"hours":[2]})", "2024-10-26 02:00", "2024-10-27 12:00", {"2024-10-27 02:00"}},
        // Interval counts are calendar days across the change.
        {"Europe/Madrid", R"({"hours":[9]})", "2024-03-30 09:00", "2024-04-01 12:00",
         {"2024-03-31 09:00", "2024-04-01 09:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.schedule);
        // Each case has its own zone, set before the dates are built and put back at the end of
        // the round.
        const ZoneScope zone(c.zone);
        // The texts carry no offset, so a repeated hour counted twice would show up as two equal
        // entries.
        EXPECT_EQ(pending(fixedExpense(c.schedule, 1, "2024-01-01 00:00", c.last, nullptr), c.now), c.expected);
    }
}

TEST(PendingDatesZoneTest, AHavanaMidnightInTheGapIsTheDaysFirstInstant) {
    const ZoneScope zone("America/Havana");
    // Hour 0 does not exist on this day in Havana. The result has to agree with Qt's own start of
    // the day, 01:00.
    const QDateTime first = localHour(QDate(2024, 3, 10), 0);
    EXPECT_EQ(first, QDate(2024, 3, 10).startOfDay());
    EXPECT_EQ(first.time(), QTime(1, 0));
}

// Both chosen days fall on 29 February in a leap year. The key joins that date with the value from
// the schedule, so the two remain distinct although their times are equal.
TEST(OccurrenceKeysTest, KeysNameTheChosenValueBeforeClamping) {
    const FixedExpense expense = fixedExpense(R"({"daysOfMonth":[30,31]})", 1, "2024-01-01 00:00",
                                              "2024-01-31 00:00", nullptr);
    const std::vector<Occurrence> found =
        pendingDates(expense, at("2024-02-29 12:00"), *ScheduleData::tryParse(expense.scheduleData));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].key, "2024-02-29@30");
    EXPECT_EQ(found[1].key, "2024-02-29@31");
    const QString id = occurrenceExpenseId("fe1", found[0].key);
    // A version 5 UUID is a hash of a name, so the same fixed expense and key give the same id on
    // every run, with no stored state.
    EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Sha1);
    EXPECT_EQ(id, occurrenceExpenseId("fe1", "2024-02-29@30"));
    // The fixed expense's id is part of the name as well; otherwise two of them due on the same
    // day would share an expense id.
    EXPECT_NE(id, occurrenceExpenseId("fe2", "2024-02-29@30"));
    EXPECT_NE(id, occurrenceExpenseId("fe1", found[1].key));
}

TEST(IntervalRulesTest, DaysAndWeeksCountFromTheStartPoint) {
    // The difference in days is taken modulo the interval: 3 January is 2 days on and active, 2
    // January is 1 day on and not.
    EXPECT_TRUE(isIntervalDayActive(QDate(2024, 1, 3), QDate(2024, 1, 1), 2));
    EXPECT_FALSE(isIntervalDayActive(QDate(2024, 1, 2), QDate(2024, 1, 1), 2));
    // 30 December is 2 days before the start, an even distance, but days ahead of the start point
    // are never active.
    EXPECT_FALSE(isIntervalDayActive(QDate(2023, 12, 30), QDate(2024, 1, 1), 2));
    const struct {
        QDate day;
        const char* start;
        // Needed besides the start, because they decide which week is number 0: the start's own if
        // a listed day is still to come in it, otherwise the following one.
        std::vector<int> days;
        bool active;
    } weeks[] = {
        // A midnight start: its own week is 0.
        {QDate(2024, 1, 15), "2024-01-01 00:00", {1}, true},
        {QDate(2024, 1, 8), "2024-01-01 00:00", {1}, false},
        // Later in the day with a schedule day left that week: still 0.
        {QDate(2024, 1, 19), "2024-01-01 10:30", {5}, true},
        {QDate(2024, 1, 12), "2024-01-01 10:30", {5}, false},
        // None left: the next week is 0.
        {QDate(2024, 1, 8), "2024-01-03 10:30", {1}, true},
        {QDate(2024, 1, 15), "2024-01-03 10:30", {1}, false},
    };
    for (const auto& w : weeks) {
        SCOPED_TRACE(w.day.toString(Qt::ISODate).toStdString() + " from " + w.start);
        // With interval 2, weeks 0 and 2 are active and week 1 is not. From Monday 1 January, 15
        // January lies in week 2 and 8 January in week 1; from Wednesday 3 January with Mondays
        // chosen, 8 January is already week 0.
        EXPECT_EQ(isIntervalWeekActive(w.day, at(w.start), w.days, 2), w.active);
    }
}

} // namespace
} // namespace brixo
