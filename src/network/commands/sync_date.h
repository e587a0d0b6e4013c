#pragma once

#include "data/records/json_value.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// Local wall-clock time without a zone, with milliseconds: "2024-05-01T13:45:07.000".
[[nodiscard]] QString formatSyncDate(const QDateTime& value);
[[nodiscard]] Json syncDateJson(const QDateTime& value);
[[nodiscard]] Json syncDateJson(const std::optional<QDateTime>& value);

// Lenient ISO-8601: a date, optionally "T" or a blank and a time with an optional fraction, optionally "Z"
// or an offset (which fixes the instant); without a zone the text is local time. Nullopt when it does not
// parse.
[[nodiscard]] std::optional<QDateTime> parseIsoDate(const QString& text);

// The date of any JSON value of the sync forms: null and non-dates give nullopt, an integer is epoch
// milliseconds (outside the representable range: std::out_of_range), a text is lenient ISO-8601.
[[nodiscard]] std::optional<QDateTime> parseSyncDate(const Json& value);

} // namespace brixo
