/*
 * Converts between date-times and the whole seconds that are stored, and sets up how glibc finds
 * the local zone.
 */
#include "data/converters/date_time_converter.h"

#include "data/converters/conversion_error.h"

#include <QFileInfo>
#include <QtGlobal>

namespace brixo {

namespace {
// 100,000,000 days either side of the epoch, the range dates are exchanged in.
constexpr qint64 kMaxSeconds = 8'640'000'000'000;
} // namespace

qint64 dateTimeToSeconds(const QDateTime& dateTime) {
    // Division truncates toward zero: 1999 ms gives 1 and -1500 ms gives -1.
    return dateTime.toMSecsSinceEpoch() / 1000;
}

QDateTime dateTimeFromSeconds(qint64 seconds) {
    // Checked before the multiplication by 1000, so that the product cannot overflow qint64.
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds)
        throw ConversionError("Date-time out of range: " + std::to_string(seconds));
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

void readLocalTimeZoneOnce() {
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace brixo
