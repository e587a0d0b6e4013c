/*
 * Follows the "locale" setting and offers it as a language and as a locale name. The first call of
 * language() starts the stream; after that, a change of repositories starts it again on the new
 * one.
 */
#include "data/providers/app_language_state.h"

#include "data/providers/app_locale.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/app_setting_repository.h"

namespace brixo {

AppLanguageState::AppLanguageState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

AppLanguage AppLanguageState::language() {
    if (!m_started)
        start();
    return m_language.value;
}

QString AppLanguageState::localeName() {
    // Read first because it starts the stream, whose state the next test looks at.
    const AppLanguage current = language();
    if (!m_language.loaded || !m_language.error.isEmpty())
        return {};
    const std::optional<L10nLocale> locale = appLocale(current);
    return locale ? locale->toString() : QString();
}

void AppLanguageState::start() {
    // Set before following, so a reader called back meanwhile does not start a second stream.
    m_started = true;
    const auto languageOf = [](const QMap<QString, QString>& settings) {
        const auto locale = settings.constFind(QStringLiteral("locale"));
        // An absent setting is passed as no value, distinct from an empty text.
        return appLanguageFromSetting(locale == settings.cend() ? std::nullopt : std::optional<QString>(*locale));
    };
    m_language.follow([this] { return m_repositories.appSettingRepository()->watchAll(); }, this, languageOf,
                      [this] { emit languageChanged(); });
}

} // namespace brixo
