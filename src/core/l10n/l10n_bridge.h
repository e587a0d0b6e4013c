#pragma once

#include "core/l10n/l10n_texts.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <map>

namespace brixo {

// The QML singleton L10n through which every screen reads its texts:
//   text: L10n.t.commonAccept
//   text: L10n.t.imagesCountReorder(count)
// `t` is the texts object of the current language and is notified on every change of language, so each
// binding that goes through it is re-evaluated then. `localeName` gives the current bare language code.
class L10nBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(brixo::L10nTexts* t READ t NOTIFY languageChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)

public:
    explicit L10nBridge(QObject* parent = nullptr);

    [[nodiscard]] L10nTexts* t() const { return m_texts; }
    [[nodiscard]] QString localeName() const { return m_texts->l10n().localeName(); }

signals:
    void languageChanged();

private:
    void followCurrentLanguage();

    // One texts object per instance ever shown; the instances themselves live for the whole program.
    std::map<const AppLocalizations*, L10nTexts*> m_textsByInstance;
    L10nTexts* m_texts = nullptr;
};

} // namespace brixo
