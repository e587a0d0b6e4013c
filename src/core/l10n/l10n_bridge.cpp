/*
 * Hands QML the texts object of the current language and swaps it when the language signal
 * arrives, reusing the object of a language shown before.
 */
#include "core/l10n/l10n_bridge.h"

#include "core/l10n/l10n.h"

namespace brixo {

L10nBridge::L10nBridge(QObject* parent)
    : QObject(parent) {
    followCurrentLanguage();
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this, [this] {
        const L10nTexts* before = m_texts;
        followCurrentLanguage();
        // A queued signal may arrive when its change has already been picked up, so an unchanged
        // object is not announced again.
        if (m_texts != before)
            emit languageChanged();
    });
}

void L10nBridge::followCurrentLanguage() {
    const AppLocalizations& current = currentL10n();
    auto found = m_textsByInstance.find(&current);
    if (found == m_textsByInstance.end())
        found = m_textsByInstance.emplace(&current, new L10nTexts(current, this)).first;
    m_texts = found->second;
}

} // namespace brixo
