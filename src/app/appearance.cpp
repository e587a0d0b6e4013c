#include "app/appearance.h"

#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "core/theme/system_brightness.h"
#include "data/app_database/app_database.h"

#include <QLocale>

namespace brixo {

AppearanceSettings readAppearanceSettings(AppDatabase& database, Connection& connection) {
    const AppSettingsDao& settings = database.appSettingsDao();
    return {settings.get(connection, QStringLiteral("locale")),
            settings.get(connection, QStringLiteral("themeMode"))};
}

WatchHandle watchAppearanceSettings(AppDatabase& database, QObject* receiver,
                                    std::function<void(AppearanceSettings)> onChange) {
    return database.database().watch(
        [&database](Connection& connection) { return readAppearanceSettings(database, connection); },
        [onChange = std::move(onChange)](AppearanceSettings settings) { onChange(std::move(settings)); },
        receiver);
}

void applyAppearance(const AppearanceSettings& settings) {
    const AppLanguage language = appLanguageFromSetting(settings.locale);
    QLocale::setDefault(QLocale(languageCode(resolveLanguage(language))));
    setCurrentLanguage(language);
    BrixoTheme::instance()->setMode(settings.themeMode.value_or(QStringLiteral("system")));
}

void followSystemBrightness(const SystemBrightness& brightness) {
    auto* theme = BrixoTheme::instance();
    theme->setSystemDark(brightness.dark());
    QObject::connect(&brightness, &SystemBrightness::darkChanged, theme, &BrixoTheme::setSystemDark);
}

} // namespace brixo
