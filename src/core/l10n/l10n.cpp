/*
 * Keeps the texts of each supported language and a process-wide pointer to the current ones.
 * Setting a language resolves the system choice, swaps the pointer and emits the signal only if
 * the texts changed. Readers load the pointer without a lock.
 */
#include "core/l10n/l10n.h"
#include "core/l10n/language_names.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace brixo {

namespace {

// One immutable instance per language, built once; the current one is an atomic pointer into this table,
// so readers on any thread never see a half-made or freed instance.
const AppLocalizations& instanceOf(AppLanguage language) {
    // The first call builds the texts of all languages, and other threads calling meanwhile wait
    // for it. Slot i belongs to supportedLanguages[i], which the search below relies on.
    static const std::array<std::unique_ptr<AppLocalizations>, supportedLanguages.size()> instances = [] {
        std::array<std::unique_ptr<AppLocalizations>, supportedLanguages.size()> made;
        for (std::size_t i = 0; i < supportedLanguages.size(); ++i)
            made[i] = newAppLocalizations(supportedLanguages[i]);
        return made;
    }();
    for (std::size_t i = 0; i < supportedLanguages.size(); ++i) {
        if (supportedLanguages[i] == language)
            return *instances[i];
    }
    // Reached only by a value outside the supported list, such as an unresolved system; the first
    // slot is Spanish.
    return *instances[0];
}

// Null until a language is set, which currentL10n() answers with English.
std::atomic<const AppLocalizations*> current{nullptr};

} // namespace

const AppLocalizations& l10nForLanguage(AppLanguage language) {
    return instanceOf(resolveLanguage(language));
}

const AppLocalizations& currentL10n() {
    const AppLocalizations* texts = current.load(std::memory_order_acquire);
    return texts ? *texts : instanceOf(AppLanguage::en);
}

void setCurrentLanguage(AppLanguage language) {
    const AppLocalizations* texts = &l10nForLanguage(language);
    // Instances are compared, not choices: going from system to Spanish on a Spanish PC emits
    // nothing. The first call finds null and so emits, even for English. The exchange lets racing
    // callers each compare with the value they really replaced.
    if (current.exchange(texts, std::memory_order_acq_rel) != texts)
        emit currentLanguageSignal().languageChanged();
}

CurrentLanguageSignal& currentLanguageSignal() {
    static CurrentLanguageSignal signal;
    return signal;
}

// Each language is named in itself whatever the current one is; only the system entry is
// translated.
QString languageOwnName(AppLanguage language) {
    switch (language) {
    case AppLanguage::system:
        return currentL10n().commonSystem();
    case AppLanguage::es:
        return QStringLiteral("Español");
    case AppLanguage::en:
        return QStringLiteral("English");
    case AppLanguage::fr:
        return QStringLiteral("Français");
    case AppLanguage::it:
        return QStringLiteral("Italiano");
    case AppLanguage::pt:
        return QStringLiteral("Português");
    case AppLanguage::ru:
        return QStringLiteral("Русский");
    case AppLanguage::ja:
        return QStringLiteral("日本語");
    case AppLanguage::zh:
        return QStringLiteral("中文");
    case AppLanguage::de:
        return QStringLiteral("Deutsch");
    }
    return {};
}

} // namespace brixo
