/*
 * Runs the byte, count, duration and age formatters through one table of inputs and expected
 * texts. English is selected first because the age rows read currentL10n() when they are called.
 * Rows sit at unit edges, such as 59 * 60 + 59 seconds, which still reads as minutes.
 */
#include "core/l10n/l10n.h"
#include "features/sync_mode/sync_status_format.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(SyncStatusFormatTest, CountsSizesDurationsAndAgesReadAsTheScreenShowsThem) {
    setCurrentLanguage(AppLanguage::en);
    // The unit is chosen before rounding: 1'048'575 is one byte below 1 MB, so it stays in KB, and
    // 1023.999 rounds to "1024.0 KB".
    const struct {
        QString (*format)(qint64);
        qint64 value;
        const char* text;
    } cases[] = {
        {formatBytes, 1023, "1023 B"},
        {formatBytes, 1536, "1.5 KB"},
        {formatBytes, 1'048'575, "1024.0 KB"},
        {formatBytes, 5'242'880, "5.0 MB"},
        {formatBytes, 2'147'483'648, "2.0 GB"},
        {formatNumber, 999, "999"},
        {formatNumber, 1500, "1.5K"},
        {formatNumber, 999'999, "1000.0K"},
        {formatNumber, 2'500'000, "2.5M"},
        {formatDuration, 59, "59s"},
        {formatDuration, 61, "1m 1s"},
        {formatDuration, 3725, "1h 2m 5s"},
        {[](qint64 seconds) { return formatRelativeTime(seconds, currentL10n()); }, 3, "now"},
        {[](qint64 seconds) { return formatRelativeTime(seconds, currentL10n()); }, 45, "45s ago"},
        {[](qint64 seconds) { return formatRelativeTime(seconds, currentL10n()); }, 59 * 60 + 59, "59m ago"},
        {[](qint64 seconds) { return formatRelativeTime(seconds, currentL10n()); }, 60 * 60, "1h ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.value).toStdString(), c.text) << c.value;
}

} // namespace
} // namespace brixo
