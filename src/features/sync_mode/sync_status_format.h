#pragma once

#include <QString>
#include <optional>

namespace brixo {

class AppLocalizations;

// The status screen's numbers, always with a "." decimal point and one decimal where there is one.

// "1023 B", "1.5 KB", "5.0 MB", "2.0 GB".
[[nodiscard]] QString formatBytes(qint64 bytes);
// "999", "1.5K", "2.5M".
[[nodiscard]] QString formatNumber(qint64 number);
// "59s", "1m 1s", "1h 2m 5s".
[[nodiscard]] QString formatDuration(qint64 seconds);
// How long ago, in the language of the texts: now, seconds, minutes, then hours past 59 minutes.
[[nodiscard]] QString formatRelativeTime(qint64 secondsAgo, const AppLocalizations& texts);
// "0.1.0+815": the version, "+" and the build number; none when either is unknown.
[[nodiscard]] std::optional<QString> formatVersion(const QString& version, const QString& buildNumber);

} // namespace brixo
