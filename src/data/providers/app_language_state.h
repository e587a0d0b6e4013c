#pragma once

#include "core/l10n/app_language.h"
#include "data/providers/stream_value.h"

#include <QObject>
#include <QString>

namespace brixo {

class RepositoryProviders;

// The interface language chosen in the setting "locale" and the locale handed to the platform, following
// the setting and the operation mode.
class AppLanguageState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString languageName READ languageName NOTIFY languageChanged)
    // Empty while loading, after a failure and for system: the platform's locale resolution decides.
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)

public:
    explicit AppLanguageState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // system until the settings are read. The first reader starts the stream.
    [[nodiscard]] AppLanguage language();
    [[nodiscard]] QString languageName() { return appLanguageName(language()); }
    [[nodiscard]] QString localeName();
    [[nodiscard]] QString error() const { return m_language.error; }

signals:
    void languageChanged();

private:
    void start();

    RepositoryProviders& m_repositories;
    StreamValue<AppLanguage> m_language;
    bool m_started = false;
};

} // namespace brixo
