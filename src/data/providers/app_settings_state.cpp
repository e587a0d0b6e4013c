/*
 * Keeps one live copy of the settings map for its readers and derives the theme mode from it.
 * settings(), value() and loading() start the stream on first use, while error() and failure()
 * only report its state. Each settingsChanged makes ThemeModeState work out its mode again.
 */
#include "data/providers/app_settings_state.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/app_setting_repository.h"

namespace brixo {

AppSettingsState::AppSettingsState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    // Without a reader yet there is no stream to move; the first one will ask for the repository
    // of that moment.
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

const QMap<QString, QString>& AppSettingsState::settings() {
    ensureStarted();
    return m_settings.value;
}

std::optional<QString> AppSettingsState::value(const QString& key) {
    return settingOf(settings(), key);
}

bool AppSettingsState::loading() {
    ensureStarted();
    // A failure before the first map also ends the loading, so false does not mean that settings
    // have come.
    return !m_settings.loaded && m_settings.error.isEmpty();
}

QVariantMap AppSettingsState::settingsMap() {
    QVariantMap map;
    const QMap<QString, QString>& all = settings();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void AppSettingsState::ensureStarted() {
    if (!m_started)
        start();
}

void AppSettingsState::start() {
    m_started = true;
    m_settings.follow([this] { return m_repositories.appSettingRepository()->watchAll(); }, this, asDelivered,
                      [this] { emit settingsChanged(); });
}

std::optional<QString> settingOf(const QMap<QString, QString>& settings, const QString& key) {
    const auto it = settings.constFind(key);
    // A key stored with an empty text gives an empty string, not none.
    return it == settings.cend() ? std::nullopt : std::optional<QString>(*it);
}

ThemeModeState::ThemeModeState(AppSettingsState& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {
    connect(&m_settings, &AppSettingsState::settingsChanged, this, &ThemeModeState::follow);
}

void ThemeModeState::start() {
    follow();
}

void ThemeModeState::follow() {
    // loading() has to come first: it starts the stream, which error() does not.
    const bool usable = !m_settings.loading() && m_settings.error().isEmpty();
    const ThemeMode next = usable ? themeModeFromSetting(m_settings.value(QStringLiteral("themeMode"))
                                                             .value_or(QStringLiteral("system")))
                                  : ThemeMode::system;
    // A change to some other setting also leads here and must not announce a new mode.
    if (next == m_mode)
        return;
    m_mode = next;
    emit modeChanged();
}

} // namespace brixo
