#pragma once

#include <QDateTime>

namespace brixo {

// Whole seconds since the Unix epoch; the fraction of a second is dropped.
[[nodiscard]] qint64 dateTimeToSeconds(const QDateTime& dateTime);

// Local date-time of the stored seconds; throws ConversionError beyond the representable range.
[[nodiscard]] QDateTime dateTimeFromSeconds(qint64 seconds);

// Call once at start-up, before any thread starts. Without TZ, glibc checks /etc/localtime again at every
// local-time conversion (a system call per date read from the database, tens of microseconds each); naming
// the file it uses anyway makes it read the zone once. A zone changed while the process runs is then seen
// at the next start. Nothing happens where TZ is set or the C library is another.
void readLocalTimeZoneOnce();

} // namespace brixo
