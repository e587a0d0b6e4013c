/*
 * Installs a sink that collects log records in a vector, logs through the static functions and
 * checks the level, tag and message of what arrived.
 */
#include "core/logging/app_logger.h"

#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

TEST(AppLoggerTest, RecordsCarryLevelTagAndMessage) {
    std::vector<LogRecord> records;
    AppLogger::setSink([&](const LogRecord& r) { records.push_back(r); });
    AppLogger::info(QStringLiteral("opened"));
    AppLogger::error(QStringLiteral("failed"), QStringLiteral("sync"));
    // The sink refers to a local vector and the logger is shared by the whole process, so it has
    // to be removed before the test returns.
    AppLogger::setSink({});

    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, LogLevel::Info);
    // No tag was passed, so the default one is used.
    EXPECT_EQ(records[0].tag, QStringLiteral("brixo"));
    EXPECT_EQ(records[1].level, LogLevel::Error);
    EXPECT_EQ(static_cast<int>(records[1].level), 1000);
    EXPECT_EQ(records[1].tag, QStringLiteral("sync"));
    EXPECT_EQ(records[1].message, QStringLiteral("failed"));
}

// Matching is case sensitive and takes whole words: "WARN" gives 900, but "WARNING", "debug" and
// the empty word all fall back to 800, the number of Info.
TEST(AppLoggerTest, LevelWordsMatchExactlyAndAnyOtherIsInfo) {
    const std::vector<std::pair<const char16_t*, int>> cases{
        {u"DEBUG", 500}, {u"INFO", 800},  {u"WARN", 900},    {u"ERROR", 1000},
        {u"debug", 800}, {u"TRACE", 800}, {u"WARNING", 800}, {u"", 800}};
    std::vector<LogRecord> records;
    AppLogger::setSink([&](const LogRecord& r) { records.push_back(r); });
    for (const auto& [word, number] : cases)
        AppLogger::log(QStringView(word), QStringLiteral("m"), QStringLiteral("update"));
    AppLogger::setSink({});

    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(static_cast<int>(records[i].level), cases[i].second)
            << QString::fromUtf16(cases[i].first).toStdString();
        EXPECT_EQ(records[i].tag, QStringLiteral("update"));
    }
}

} // namespace
} // namespace brixo
