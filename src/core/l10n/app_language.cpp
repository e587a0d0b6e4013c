/*
 * Converts between the language enumeration, its bare codes and the stored setting, and settles
 * what the system choice means on this PC. The lookup from code to language compares against
 * languageCode(), so both directions share one spelling of each code.
 */
#include "core/l10n/app_language.h"

#include <QLocale>
#include <utility>

namespace brixo {

namespace {

// Two-letter entries of the registry's deprecated language subtags; none of them becomes a language we
// support, so they only change how an unsupported locale is named.
constexpr std::array<std::pair<const char*, const char*>, 5> deprecatedLanguageCodes{{
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
    {"mo", "ro"},
}};

} // namespace

// The comparison is exact, so a code in upper case or with a region comes back unchanged.
QString canonicalLanguageCode(const QString& code) {
    for (const auto& [deprecated, current] : deprecatedLanguageCodes) {
        if (code == QLatin1String(deprecated))
            return QString::fromLatin1(current);
    }
    return code;
}

QString languageCode(AppLanguage language) {
    switch (language) {
    case AppLanguage::es:
        return QStringLiteral("es");
    case AppLanguage::en:
        return QStringLiteral("en");
    case AppLanguage::fr:
        return QStringLiteral("fr");
    case AppLanguage::it:
        return QStringLiteral("it");
    case AppLanguage::pt:
        return QStringLiteral("pt");
    case AppLanguage::ru:
        return QStringLiteral("ru");
    case AppLanguage::ja:
        return QStringLiteral("ja");
    case AppLanguage::zh:
        return QStringLiteral("zh");
    case AppLanguage::de:
        return QStringLiteral("de");
    case AppLanguage::system:
        break;
    }
    return {};
}

// system is not among the supported languages, so neither its empty code nor the text "system"
// finds a match.
std::optional<AppLanguage> supportedLanguageForCode(QStringView code) {
    for (const AppLanguage language : supportedLanguages) {
        if (languageCode(language) == code)
            return language;
    }
    return std::nullopt;
}

QString appLanguageName(AppLanguage language) {
    return language == AppLanguage::system ? QStringLiteral("system") : languageCode(language);
}

AppLanguage appLanguageFromSetting(const std::optional<QString>& text) {
    if (!text)
        return AppLanguage::system;
    // The stored text "system" matches no code and gets its value from the fallback, just as
    // unknown text does.
    return supportedLanguageForCode(*text).value_or(AppLanguage::system);
}

AppLanguage resolveLanguage(AppLanguage language) {
    if (language != AppLanguage::system)
        return language;
    // The locale name has the form language_COUNTRY, and only the part before the underscore is
    // kept: "pt_BR" gives "pt". A name such as "C" is not supported and ends in Spanish.
    const QString platform = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return supportedLanguageForCode(canonicalLanguageCode(platform)).value_or(AppLanguage::es);
}

} // namespace brixo
