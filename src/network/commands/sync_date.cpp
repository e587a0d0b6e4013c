/*
 * Converts between QDateTime and the date forms of the sync messages. Going out, a date is moved
 * to local time and written into a fixed array of characters, or by Qt's formatter when the array
 * cannot hold it. Coming in, parseSyncDate chooses by JSON type: an integer is range-checked, a
 * text goes to parseIsoDate, which matches a pattern and then checks the calendar and clock
 * values. Written texts carry no zone, so their instant depends on the reader's time zone.
 */
#include "network/commands/sync_date.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <array>
#include <stdexcept>
#include <string>

namespace brixo {

namespace {

// The range a QDateTime represents without overflow: 100,000,000 days either side of the epoch.
constexpr qint64 maxEpochMilliseconds = 8'640'000'000'000'000;

// Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction and 8 the zone; parseIsoDate relies
// on these numbers. The pattern is static so that it is built once.
const QRegularExpression& isoPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?)"
                       R"(\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    return pattern;
}

// A group that took no part in the match counts as 0, so "2024-05-01" becomes midnight.
int part(const QRegularExpressionMatch& match, int index) {
    return match.captured(index).isEmpty() ? 0 : match.captured(index).toInt();
}

// Milliseconds of a fraction of any length, rounded down to whole milliseconds.
int fractionMilliseconds(const QString& digits) {
    // The zeros pad a short fraction: "5" becomes "500", while "123987" is cut to "123".
    return digits.isEmpty() ? 0 : (digits + QStringLiteral("00")).left(3).toInt();
}

// The sign is skipped first and applied last: "-03:30" leaves "0330", 3 * 3600 + 30 * 60 = 12600,
// and returns -12600. "Z" leaves no digits and gives 0.
int offsetSeconds(const QString& zone) {
    QString digits = zone.mid(1).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
    const int seconds = hours * 3600 + minutes * 60;
    return zone.startsWith(QLatin1Char('-')) ? -seconds : seconds;
}

constexpr std::size_t syncDateLength = 23;

// Written digit by digit: Qt's formatter parses the pattern on every call, and a journalled write formats
// hundreds of dates. Dates outside years 0 to 9999 (and invalid ones) take Qt's own path.
std::optional<std::array<char, syncDateLength>> syncDateChars(const QDateTime& local) {
    const QDate date = local.date();
    if (!local.isValid() || date.year() < 0 || date.year() > 9999)
        return std::nullopt;
    const QTime time = local.time();
    std::array<char, syncDateLength> text{};
    // Fills from the last digit backwards, so short values get leading zeros: put(5, 7, 2) writes
    // "07" at positions 5 and 6.
    auto put = [&text](std::size_t at, int value, int digits) {
        for (int d = digits - 1; d >= 0; --d, value /= 10)
            text[at + std::size_t(d)] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = 'T';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    text[19] = '.';
    put(20, time.msec(), 3);
    return text;
}

// Must keep the layout that syncDateChars writes, or the text's form would change with the path
// taken.
QString qtSyncDate(const QDateTime& local) {
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

} // namespace

QString formatSyncDate(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    if (const auto text = syncDateChars(local))
        return QString::fromLatin1(text->data(), qsizetype(text->size()));
    return qtSyncDate(local);
}

Json syncDateJson(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    if (const auto text = syncDateChars(local))
        return std::string(text->data(), text->size());
    return qtSyncDate(local).toStdString();
}

Json syncDateJson(const std::optional<QDateTime>& value) {
    return value ? syncDateJson(*value) : Json();
}

std::optional<QDateTime> parseIsoDate(const QString& text) {
    const QRegularExpressionMatch match = isoPattern().match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(part(match, 1), part(match, 2), part(match, 3));
    const QTime time(part(match, 4), part(match, 5), part(match, 6), fractionMilliseconds(match.captured(7)));
    // The pattern checks only the number of digits; month 13 or hour 24 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);
    // The clock time is first read as UTC, then the offset is taken away: 10:00+02:00 becomes
    // 08:00 UTC.
    const QDateTime utc = QDateTime(date, time, QTimeZone::utc()).addSecs(-offsetSeconds(zone));
    return utc;
}

std::optional<QDateTime> parseSyncDate(const Json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above the limit may not fit a qint64 and could wrap into the valid
        // range, so it is replaced by the limit plus one, which the check below refuses.
        const qint64 milliseconds =
            value.is_number_unsigned() && value.get<quint64>() > quint64(maxEpochMilliseconds)
                ? maxEpochMilliseconds + 1
                : value.get<qint64>();
        if (milliseconds < -maxEpochMilliseconds || milliseconds > maxEpochMilliseconds)
            throw std::out_of_range("Value out of range: " + std::to_string(milliseconds));
        return QDateTime::fromMSecsSinceEpoch(milliseconds);
    }
    if (value.is_string())
        return parseIsoDate(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

} // namespace brixo
