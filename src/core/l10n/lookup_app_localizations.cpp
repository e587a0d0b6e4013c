/*
 * Finds the interface texts for a locale. Only the language code decides, and it is put into
 * canonical form first. The support check and the lookup ask the same question, so a locale that
 * passes isSupportedLocale does not get UnsupportedLocaleError from lookupAppLocalizations.
 */
#include "core/l10n/lookup_app_localizations.h"

#include <QStringList>

namespace brixo {

namespace {

std::string failureMessage(const L10nLocale& locale) {
    return QStringLiteral(
               "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely "
               "an issue with the localizations generation tool. Please file an issue with a "
               "reproducible sample app and the localization generator configuration that was used.")
        .arg(locale.toString())
        .toStdString();
}

} // namespace

QString L10nLocale::toString() const {
    // The language part goes in without a check; script and country are skipped when empty, so
    // they leave no doubled or trailing underscore.
    QStringList parts{canonicalLanguageCode(languageCode)};
    if (!scriptCode.isEmpty())
        parts << scriptCode;
    if (!countryCode.isEmpty())
        parts << countryCode;
    return parts.join(QLatin1Char('_'));
}

UnsupportedLocaleError::UnsupportedLocaleError(const L10nLocale& locale)
    : std::logic_error(failureMessage(locale)) {}

bool isSupportedLocale(const L10nLocale& locale) {
    return supportedLanguageForCode(canonicalLanguageCode(locale.languageCode)).has_value();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const L10nLocale& locale) {
    const auto language = supportedLanguageForCode(canonicalLanguageCode(locale.languageCode));
    // Throwing here keeps the dereference below from ever meeting an empty optional.
    if (!language)
        throw UnsupportedLocaleError(locale);
    return newAppLocalizations(*language);
}

} // namespace brixo
