#include "app/appearance.h"

#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "core/theme/system_brightness.h"
#include "data/app_database/app_database.h"
#include "data/providers/app_settings_state.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>

namespace brixo {
namespace {

// Qt's own dialogs (the file dialog) speak the interface language where Qt has a translation for it: the
// standard buttons come from Qt's base catalogue, the file dialog's own words from the Qt Quick one. The
// engine retranslates them on the language change that installing sends.
void useQtTranslations(const QLocale& locale) {
    static const std::array<QTranslator*, 2> translators{new QTranslator(qApp), new QTranslator(qApp)};
    static const std::array<QString, 2> catalogues{QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")};
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (std::size_t i = 0; i < translators.size(); ++i) {
        QCoreApplication::removeTranslator(translators[i]);
        if (translators[i]->load(locale, catalogues[i], QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translators[i]);
    }
}

void applyLanguage(AppLanguage language) {
    const QLocale locale(languageCode(resolveLanguage(language)));
    QLocale::setDefault(locale);
    useQtTranslations(locale);
    setCurrentLanguage(language);
}

} // namespace

AppearanceSettings readAppearanceSettings(AppDatabase& database, Connection& connection) {
    const AppSettingsDao& settings = database.appSettingsDao();
    return {settings.get(connection, QStringLiteral("locale")),
            settings.get(connection, QStringLiteral("themeMode"))};
}

void applyAppearance(const AppearanceSettings& settings) {
    applyLanguage(appLanguageFromSetting(settings.locale));
    BrixoTheme::instance()->setMode(settings.themeMode.value_or(QStringLiteral("system")));
}

void followAppearance(AppSettingsState& settings, ThemeModeState& theme, std::optional<QString> appliedLocale) {
    auto* brixoTheme = BrixoTheme::instance();
    QObject::connect(&theme, &ThemeModeState::modeChanged, brixoTheme,
                     [&theme, brixoTheme] { brixoTheme->setMode(theme.modeName()); });
    // Applying a language retranslates every screen: only a changed "locale" does it.
    QObject::connect(&settings, &AppSettingsState::settingsChanged, brixoTheme,
                     [&settings, applied = std::move(appliedLocale)]() mutable {
                         if (settings.loading() || !settings.error().isEmpty())
                             return;
                         std::optional<QString> locale = settings.value(QStringLiteral("locale"));
                         if (locale == applied)
                             return;
                         applied = std::move(locale);
                         applyLanguage(appLanguageFromSetting(applied));
                     });
    theme.start();
}

void followSystemBrightness(const SystemBrightness& brightness) {
    auto* theme = BrixoTheme::instance();
    theme->setSystemDark(brightness.dark());
    QObject::connect(&brightness, &SystemBrightness::darkChanged, theme, &BrixoTheme::setSystemDark);
}

} // namespace brixo
