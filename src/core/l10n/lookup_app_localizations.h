#pragma once

#include "core/l10n/app_localizations.h"

#include <QString>
#include <memory>
#include <stdexcept>

namespace brixo {

// A locale as the user interface hands it over: a language code, optional script and country codes.
struct L10nLocale {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    // The codes that are present, joined by underscores: "zh_Hant_TW".
    [[nodiscard]] QString toString() const;
};

// Asking for texts of a language the application does not have: a programming error.
class UnsupportedLocaleError : public std::logic_error {
public:
    explicit UnsupportedLocaleError(const L10nLocale& locale);
};

// True exactly when the canonical language code is one of the nine interface languages.
[[nodiscard]] bool isSupportedLocale(const L10nLocale& locale);

// A new instance for the locale's language (script and country play no part); its localeName is the bare
// language code. Throws UnsupportedLocaleError for any other language.
[[nodiscard]] std::unique_ptr<AppLocalizations> lookupAppLocalizations(const L10nLocale& locale);

} // namespace brixo
