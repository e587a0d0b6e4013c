#pragma once

#include "core/l10n/app_language.h"
#include "core/l10n/lookup_app_localizations.h"

#include <optional>

namespace brixo {

// The locale of a language: its own code and no country; system resolves through the platform's language
// to the first of the nine that shares its code, else Spanish.
[[nodiscard]] L10nLocale resolveLocale(AppLanguage language);

// The locale the application component hands to the platform: none for system (the platform decides).
[[nodiscard]] std::optional<L10nLocale> appLocale(AppLanguage language);

} // namespace brixo
