#pragma once

#include "data/database/watch_handle.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace brixo {

class AppDatabase;
class Connection;
class SystemBrightness;

// The two settings the whole screen follows.
struct AppearanceSettings {
    std::optional<QString> locale;
    std::optional<QString> themeMode;
};

// On the database worker.
[[nodiscard]] AppearanceSettings readAppearanceSettings(AppDatabase& database, Connection& connection);

// Follows both settings: onChange gets them now and after every change of app_settings. It watches the
// settings through their DAO's one-key read until the DAO offers a watch of its own.
[[nodiscard]] WatchHandle watchAppearanceSettings(AppDatabase& database, QObject* receiver,
                                                  std::function<void(AppearanceSettings)> onChange);

// Makes the language current (texts, QML's L10n, the default formatting locale) and sets the theme mode.
void applyAppearance(const AppearanceSettings& settings);

// The "system" theme mode follows the desktop's brightness from now on.
void followSystemBrightness(const SystemBrightness& brightness);

} // namespace brixo
