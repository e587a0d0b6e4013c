#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace brixo {

// The user's language choice; system stands for the platform's language.
enum class AppLanguage { system, es, en, fr, it, pt, ru, ja, zh, de };

// The nine interface languages in enumeration order: Spanish first, so it is the fallback.
inline constexpr std::array<AppLanguage, 9> supportedLanguages{
    AppLanguage::es, AppLanguage::en, AppLanguage::fr, AppLanguage::it, AppLanguage::pt,
    AppLanguage::ru, AppLanguage::ja, AppLanguage::zh, AppLanguage::de};

// The bare language code ("es", "en", ...); empty for system.
[[nodiscard]] QString languageCode(AppLanguage language);

// The language code with a deprecated code replaced by its current one ("iw" -> "he").
[[nodiscard]] QString canonicalLanguageCode(const QString& code);

// The first supported language whose code equals the given canonical code, if any.
[[nodiscard]] std::optional<AppLanguage> supportedLanguageForCode(QStringView code);

// The stored name of a value: "system", "es", "en", ...
[[nodiscard]] QString appLanguageName(AppLanguage language);

// The value whose name equals the stored "locale" text exactly; missing or unknown text gives system.
[[nodiscard]] AppLanguage appLanguageFromSetting(const std::optional<QString>& text);

// The language a value stands for on this PC (`effective`):
// system becomes the platform's language when it is supported, else Spanish; any other value stays.
[[nodiscard]] AppLanguage resolveLanguage(AppLanguage language);

} // namespace brixo
