#include "core/logging/app_logger.h"

#include <gtest/gtest.h>

#include <vector>

namespace brixo {
namespace {

TEST(AppLoggerTest, RecordsCarryLevelTagAndMessage)
{
    std::vector<LogRecord> records;
    AppLogger::setSink([&](const LogRecord& r) { records.push_back(r); });
    AppLogger::info(QStringLiteral("opened"));
    AppLogger::error(QStringLiteral("failed"), QStringLiteral("sync"));
    AppLogger::setSink({});

    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, LogLevel::Info);
    EXPECT_EQ(records[0].tag, QStringLiteral("brixo"));
    EXPECT_EQ(records[1].level, LogLevel::Error);
    EXPECT_EQ(static_cast<int>(records[1].level), 1000);
    EXPECT_EQ(records[1].tag, QStringLiteral("sync"));
    EXPECT_EQ(records[1].message, QStringLiteral("failed"));
}

} // namespace
} // namespace brixo
