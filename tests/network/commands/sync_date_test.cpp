/*
 * Pins down how dates travel as JSON: written as local time with three millisecond digits and no
 * zone, and read from epoch milliseconds or several text forms. Null, other kinds and unreadable
 * text read as no date, while an integer out of range throws.
 */
#include "network/commands/sync_date.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

TEST(SyncDateTest, WritesLocalTimeWithMilliseconds) {
    EXPECT_EQ(formatSyncDate(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7))), "2024-05-01T13:45:07.000");
    EXPECT_EQ(formatSyncDate(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7, 25))), "2024-05-01T13:45:07.025");
    const QDateTime utc(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(formatSyncDate(utc), formatSyncDate(utc.toLocalTime()));
    EXPECT_TRUE(syncDateJson(std::optional<QDateTime>()).is_null());
}

// The text is written digit by digit; it must stay the text Qt's pattern gives, which peers parse.
TEST(SyncDateTest, WritesWhatTheQtPatternWrites) {
    // The edges of writing by digits: fields that need padding (09:05:03.007), a leap day, years
    // below 1000, above 9999 and below zero, and an invalid date, for which Qt gives an empty
    // text.
    const std::vector<QDateTime> dates{
        QDateTime(QDate(1970, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2024, 12, 31), QTime(9, 5, 3, 7)),
        QDateTime(QDate(999, 3, 4), QTime(1, 2, 3, 40)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(-5, 6, 7), QTime(8, 9, 10)),
        QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()),
        QDateTime(),
    };
    for (const QDateTime& date : dates) {
        const QString expected = date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
        EXPECT_EQ(formatSyncDate(date), expected) << date.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(syncDateJson(date), Json(expected.toStdString()));
    }
}

TEST(SyncDateTest, ReadsTheValueKinds) {
    const QDateTime local(QDate(2024, 5, 1), QTime(13, 45, 7));
    const QDateTime utc(QDate(2024, 5, 1), QTime(13, 45, 7), QTimeZone::utc());
    struct Case {
        Json value;
        std::optional<QDateTime> expected;
    };
    // An offset is taken off to reach UTC: 13:45:07+02:00 is 11:45:07 UTC (-7200 s) and
    // 13:45:07-0130 is 15:15:07 UTC (+5400 s). Text without a zone is local time.
    const std::vector<Case> cases{
        {nullptr, std::nullopt},
        {true, std::nullopt},
        {1.5, std::nullopt},
        {Json::object(), std::nullopt},
        {0, QDateTime::fromMSecsSinceEpoch(0)},
        {local.toMSecsSinceEpoch(), local},
        {"2024-05-01T13:45:07.000", local},
        {"2024-05-01 13:45:07", local},
        {"2024-05-01T13:45:07.123456", local.addMSecs(123)},
        {"2024-05-01", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"2024-05-01T13:45:07Z", utc},
        {"2024-05-01T13:45:07.000+02:00", utc.addSecs(-7200)},
        {"2024-05-01T13:45:07-0130", utc.addSecs(5400)},
        {"not a date", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSyncDate(c.value), c.expected) << c.value.dump();
    }
    // QDateTime equality compares moments, not zones, so the local time spec needs its own check.
    EXPECT_EQ(parseSyncDate("2024-05-01T13:45:07")->timeSpec(), Qt::LocalTime);
}

TEST(SyncDateTest, IntegerOutOfRangeIsARangeError) {
    // One millisecond beyond the accepted maximum throws, as does its negative. The largest
    // quint64 does not fit a signed 64-bit integer and must be refused, not wrapped to a negative
    // date.
    EXPECT_THROW((void)parseSyncDate(Json(8'640'000'000'000'001LL)), std::out_of_range);
    EXPECT_THROW((void)parseSyncDate(Json(-8'640'000'000'000'001LL)), std::out_of_range);
    EXPECT_THROW((void)parseSyncDate(Json(std::numeric_limits<quint64>::max())), std::out_of_range);
    EXPECT_NO_THROW((void)parseSyncDate(Json(8'640'000'000'000'000LL)));
}

} // namespace
} // namespace brixo
