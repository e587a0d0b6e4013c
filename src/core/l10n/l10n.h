#pragma once

#include "core/l10n/app_language.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/lookup_app_localizations.h"

#include <QObject>

namespace brixo {

// The texts of one language. system is resolved to the platform's language (Spanish when it is not
// supported). The instance lives as long as the program; safe to call from any thread.
[[nodiscard]] const AppLocalizations& l10nForLanguage(AppLanguage language);

// The texts of the current language, for code without a screen (data rules, failure texts built on the
// database worker, services). English until the application sets a language. Safe from any thread.
[[nodiscard]] const AppLocalizations& currentL10n();

// Makes the language's texts current; the application component calls it whenever it applies the user's
// choice. Safe from any thread; the change is announced by currentLanguageSignal().
void setCurrentLanguage(AppLanguage language);

// Emits languageChanged() after setCurrentLanguage changed the current texts. Receivers in another thread
// get it queued, so QML bindings always update on the UI thread.
class CurrentLanguageSignal : public QObject {
    Q_OBJECT

signals:
    void languageChanged();
};

[[nodiscard]] CurrentLanguageSignal& currentLanguageSignal();

} // namespace brixo
