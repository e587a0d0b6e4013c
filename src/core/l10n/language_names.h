#pragma once

#include "core/l10n/app_language.h"

#include <QString>

namespace brixo {

// The language's own name, as a language menu shows it ("Español", "日本語"); system in the current language.
[[nodiscard]] QString languageOwnName(AppLanguage language);

} // namespace brixo
