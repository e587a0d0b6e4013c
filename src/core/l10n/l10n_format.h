#pragma once

#include <QString>
#include <QVariant>

namespace brixo {

// How arguments of messages are written, the same in every language.

// Plain decimal digits, a leading minus when negative, no grouping: -5, 1500.
[[nodiscard]] QString formatInt(qint64 value);

// The shortest form that reads back as the same value, always with a fraction: 2.0, 0.1, -0.5.
// Plain digits between 1e-6 and 1e21 in magnitude, exponent notation outside (1e+21, 1e-07).
[[nodiscard]] QString formatReal(double value);

// Any value by its text form; whole and real numbers as formatInt and formatReal write them.
[[nodiscard]] QString formatObject(const QVariant& value);

// The CLDR short compact decimal form of the language ("1.5K" in en, "1,5 mil" in es).
[[nodiscard]] QString formatCompact(const QString& localeName, qint64 value);
[[nodiscard]] QString formatCompact(const QString& localeName, double value);

// The abbreviated weekday of the language (ICU's pattern "E"), first character upper-cased: 1 is Monday
// ("Mon", "Lun"), 7 Sunday.
[[nodiscard]] QString weekdayShortName(const QString& localeName, int isoWeekday);

enum class PluralCategory { zero, one, two, few, many, other };

// The CLDR plural category of a count in the language of localeName.
[[nodiscard]] PluralCategory pluralCategory(const QString& localeName, qint64 count);
[[nodiscard]] PluralCategory pluralCategory(const QString& localeName, double count);

} // namespace brixo
