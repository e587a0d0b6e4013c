/*
 * Plain functions that turn counts, seconds and version parts into short texts. They keep no
 * state; the words of relative times come from the texts passed in.
 */
#include "features/sync_mode/sync_status_format.h"

#include "core/l10n/app_localizations.h"

namespace brixo {

namespace {

QString oneDecimal(double value, const char* unit) {
    // QString::number ignores the system locale, which keeps the decimal point a ".".
    return QString::number(value, 'f', 1) + QLatin1String(unit);
}

} // namespace

QString formatBytes(qint64 bytes) {
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    // The unit is chosen before rounding, so 1,048,575 bytes read "1024.0 KB" and one byte more
    // "1.0 MB".
    if (bytes < 1'048'576)
        return oneDecimal(double(bytes) / 1024, " KB");
    if (bytes >= 1'073'741'824)
        return oneDecimal(double(bytes) / 1'073'741'824, " GB");
    return oneDecimal(double(bytes) / 1'048'576, " MB");
}

QString formatNumber(qint64 number) {
    if (number < 1000)
        return QString::number(number);
    if (number > 999'999)
        return oneDecimal(double(number) / 1'000'000, "M");
    return oneDecimal(double(number) / 1000, "K");
}

QString formatDuration(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 wholeMinutes = seconds / 60;
    // For 3725 seconds: 1 hour, 62 whole minutes less 60 leave 2, and 3725 less 3720 leaves 5.
    const qint64 minutes = wholeMinutes - 60 * hours;
    const qint64 rest = seconds - 60 * wholeMinutes;
    if (hours == 0 && minutes == 0)
        return QStringLiteral("%1s").arg(rest);
    if (hours == 0)
        return QStringLiteral("%1m %2s").arg(minutes).arg(rest);
    return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(rest);
}

QString formatRelativeTime(qint64 secondsAgo, const AppLocalizations& texts) {
    // Negative values, from a time ahead of the clock, also count as now.
    if (secondsAgo < 5)
        return texts.syncTimeAgoNow();
    if (secondsAgo < 60)
        return texts.syncTimeAgoSeconds(secondsAgo);
    const qint64 minutes = secondsAgo / 60;
    // 3599 seconds are still 59 minutes; 3600 become 1 hour.
    if (minutes > 59)
        return texts.syncTimeAgoHours(secondsAgo / 3600);
    return texts.syncTimeAgoMinutes(minutes);
}

std::optional<QString> formatVersion(const QString& version, const QString& buildNumber) {
    if (version.isEmpty() || buildNumber.isEmpty())
        return std::nullopt;
    return version + u'+' + buildNumber;
}

} // namespace brixo
