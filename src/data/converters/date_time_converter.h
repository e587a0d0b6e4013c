#pragma once

#include <QDateTime>

namespace brixo {

// Whole seconds since the Unix epoch; the fraction of a second is dropped.
[[nodiscard]] qint64 dateTimeToSeconds(const QDateTime& dateTime);

// Local date-time of the stored seconds; throws ConversionError beyond the representable range.
[[nodiscard]] QDateTime dateTimeFromSeconds(qint64 seconds);

} // namespace brixo
