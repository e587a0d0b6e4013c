#pragma once

#include <QString>
#include <optional>

namespace brixo {

class AppDatabase;
class AppSettingsState;
class Connection;
class ThemeModeState;
class SystemBrightness;

// The two settings the whole screen follows.
struct AppearanceSettings {
    std::optional<QString> locale;
    std::optional<QString> themeMode;
};

// On the database worker.
[[nodiscard]] AppearanceSettings readAppearanceSettings(AppDatabase& database, Connection& connection);

// Makes the language current (texts, QML's L10n, the default formatting locale) and sets the theme mode.
void applyAppearance(const AppearanceSettings& settings);

// From now on the theme follows the theme mode, and the language the "locale" of every map that names
// another one than the last applied; a map that failed or has not come yet changes no language.
void followAppearance(AppSettingsState& settings, ThemeModeState& theme, std::optional<QString> appliedLocale);

// The "system" theme mode follows the desktop's brightness from now on.
void followSystemBrightness(const SystemBrightness& brightness);

} // namespace brixo
