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

TEST(SyncDateTest, ReadsTheValueKinds) {
    const QDateTime local(QDate(2024, 5, 1), QTime(13, 45, 7));
    const QDateTime utc(QDate(2024, 5, 1), QTime(13, 45, 7), QTimeZone::utc());
    struct Case {
        Json value;
        std::optional<QDateTime> expected;
    };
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
    EXPECT_EQ(parseSyncDate("2024-05-01T13:45:07")->timeSpec(), Qt::LocalTime);
}

TEST(SyncDateTest, IntegerOutOfRangeIsARangeError) {
    EXPECT_THROW((void)parseSyncDate(Json(8'640'000'000'000'001LL)), std::out_of_range);
    EXPECT_THROW((void)parseSyncDate(Json(-8'640'000'000'000'001LL)), std::out_of_range);
    EXPECT_THROW((void)parseSyncDate(Json(std::numeric_limits<quint64>::max())), std::out_of_range);
    EXPECT_NO_THROW((void)parseSyncDate(Json(8'640'000'000'000'000LL)));
}

} // namespace
} // namespace brixo
