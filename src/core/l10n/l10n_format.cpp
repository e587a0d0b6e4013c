/*
 * Formats numbers, weekday names and plural categories for a locale name. Compact numbers and
 * plurals go through withFormats(), which passes a ready set of ICU objects to the caller's
 * function; the weekday name builds its own formatter on each call, and the plain number functions
 * use no locale. A failure status from ICU turns into a simple fallback: plain digits, the
 * weekday's number or the category other.
 */
#include "core/l10n/l10n_format.h"

#include "core/l10n/app_language.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brixo {

namespace {

// ICU's plural rules and formatters are immutable once built and safe to share between threads.
struct LocaleFormats {
    explicit LocaleFormats(const QString& localeName)
        : locale(localeName.toUtf8().constData())
        , compact(icu::number::NumberFormatter::withLocale(locale).notation(
              icu::number::Notation::compactShort())) {
        UErrorCode status = U_ZERO_ERROR;
        // A failed load leaves this pointer null, which pluralCategory() reads as "no rules".
        plural.reset(icu::PluralRules::forLocale(locale, status));
        if (U_FAILURE(status))
            plural.reset();
    }

    // Must stay declared before compact: members are initialised in declaration order, and compact
    // is built from this locale.
    icu::Locale locale;
    icu::number::LocalizedNumberFormatter compact;
    std::unique_ptr<icu::PluralRules> plural;
};

// Supported languages share one cached set; any other name (never used by the instances) is built per call.
template <typename Use> auto withFormats(const QString& localeName, Use use) {
    // Filled for all supported languages on first use, with slot i belonging to
    // supportedLanguages[i]. It is const afterwards, so threads can read it without a lock.
    static const std::array<std::unique_ptr<const LocaleFormats>, supportedLanguages.size()> cache = [] {
        std::array<std::unique_ptr<const LocaleFormats>, supportedLanguages.size()> formats;
        for (std::size_t i = 0; i < supportedLanguages.size(); ++i)
            formats[i] = std::make_unique<const LocaleFormats>(languageCode(supportedLanguages[i]));
        return formats;
    }();
    // Only a bare code matches; a name with a region, such as "es_MX", takes the slower path
    // below.
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i) {
        if (languageCode(supportedLanguages[i]) == localeName)
            return use(*cache[i]);
    }
    const LocaleFormats formats(localeName);
    return use(formats);
}

// Both types hold UTF-16, so the units are copied unchanged. The length is passed because ICU's
// buffer need not end in a null.
QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU names the category with a keyword. "other" has no row, since any keyword not listed ends
// there.
PluralCategory categoryOf(const icu::UnicodeString& keyword) {
    static const std::array<std::pair<const char16_t*, PluralCategory>, 5> keywords{{
        {u"zero", PluralCategory::zero},
        {u"one", PluralCategory::one},
        {u"two", PluralCategory::two},
        {u"few", PluralCategory::few},
        {u"many", PluralCategory::many},
    }};
    for (const auto& [name, category] : keywords) {
        if (keyword == icu::UnicodeString(name))
            return category;
    }
    return PluralCategory::other;
}

// Integers keep their type up to ICU, so large values are not rounded by a detour through double.
// In English 1200 becomes "1.2K".
template <typename Number> QString compact(const QString& localeName, Number value) {
    return withFormats(localeName, [value](const LocaleFormats& formats) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::number::FormattedNumber formatted = [&] {
            if constexpr (std::is_integral_v<Number>)
                return formats.compact.formatInt(value, status);
            else
                return formats.compact.formatDouble(value, status);
        }();
        // ICU calls do nothing once the status holds a failure, so the single check below covers
        // both formatting and conversion.
        const icu::UnicodeString text = formatted.toString(status);
        return U_SUCCESS(status) ? toQString(text) : QString::number(value);
    });
}

} // namespace

QString formatInt(qint64 value) {
    return QString::number(value);
}

QString formatReal(double value) {
    // Handled before to_chars, which would write "nan" or "inf" and then get ".0" added below.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Plain digits read better than "1e+05" for the quantities and amounts users see.
    const double magnitude = std::fabs(value);
    // Zero is named separately because it lies below the lower limit. 100000 is written "100000"
    // and ends as "100000.0", while 1e21 keeps its exponent and becomes "1e+21".
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    // Enough for the longest results: in the plain range 17 significant digits, leading zeros,
    // sign and point need about 25 characters.
    char buffer[64];
    const auto [end, error] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, error == std::errc() ? std::size_t(end - buffer) : 0);
    QString result = QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (text.find_first_of(".e") == std::string_view::npos)
        result += QStringLiteral(".0");
    return result;
}

// The stored type decides the look: a double 2 gives "2.0" and an int 2 gives "2". Types without a
// case, unsigned ones included, use QVariant's own conversion.
QString formatObject(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatReal(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return formatInt(value.toLongLong());
    default:
        return value.toString();
    }
}

QString formatCompact(const QString& localeName, qint64 value) {
    return compact(localeName, value);
}

QString formatCompact(const QString& localeName, double value) {
    return compact(localeName, value);
}

// Expects 1 for Monday to 7 for Sunday. For 3, two days are added to the Monday, and ICU names
// Wednesday 3 January.
QString weekdayShortName(const QString& localeName, int isoWeekday) {
    // Noon UTC of Monday 1 January 2024, then the days after it.
    constexpr double mondayNoon = 1704110400000.0;
    constexpr double dayMs = 86400000.0;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(u"E"), icu::Locale(localeName.toUtf8().constData()), status);
    if (U_FAILURE(status))
        return QString::number(isoWeekday);
    // Without this the default time zone would apply, and an offset of +12 hours or more would
    // push noon into the next day. The formatter takes ownership of the zone.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    icu::UnicodeString text;
    format.format(mondayNoon + double(isoWeekday - 1) * dayMs, text);
    QString name = toQString(text);
    // Some locales abbreviate in lower case, so Spanish "lun" becomes "Lun". The check keeps the
    // index valid when the text is empty.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// The rules depend on the language: 3 is few in Russian but other in English.
PluralCategory pluralCategory(const QString& localeName, double count) {
    return withFormats(localeName, [count](const LocaleFormats& formats) {
        return formats.plural ? categoryOf(formats.plural->select(count)) : PluralCategory::other;
    });
}

// The conversion is exact for counts up to 2^53.
PluralCategory pluralCategory(const QString& localeName, qint64 count) {
    return pluralCategory(localeName, double(count));
}

} // namespace brixo
