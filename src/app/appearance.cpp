#include "app/appearance.h"

#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "core/theme/system_brightness.h"
#include "data/app_database/app_database.h"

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

} // namespace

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
    const QLocale locale(languageCode(resolveLanguage(language)));
    QLocale::setDefault(locale);
    useQtTranslations(locale);
    setCurrentLanguage(language);
    BrixoTheme::instance()->setMode(settings.themeMode.value_or(QStringLiteral("system")));
}

void followSystemBrightness(const SystemBrightness& brightness) {
    auto* theme = BrixoTheme::instance();
    theme->setSystemDark(brightness.dark());
    QObject::connect(&brightness, &SystemBrightness::darkChanged, theme, &BrixoTheme::setSystemDark);
}

} // namespace brixo
