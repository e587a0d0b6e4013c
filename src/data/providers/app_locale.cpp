/*
 * Turns a language into a locale.
 */
#include "data/providers/app_locale.h"

namespace brixo {

L10nLocale resolveLocale(AppLanguage language) {
    return L10nLocale{languageCode(resolveLanguage(language)), {}, {}};
}

std::optional<L10nLocale> appLocale(AppLanguage language) {
    // Caught here because resolveLocale would turn system into a concrete language.
    if (language == AppLanguage::system)
        return std::nullopt;
    return resolveLocale(language);
}

} // namespace brixo
