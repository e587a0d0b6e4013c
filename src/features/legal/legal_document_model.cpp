/*
 * Serves the chosen legal document to QML as a list of titles and paragraphs. Changing the
 * document or the language announces the change, and the list is rebuilt from the cached sections
 * when it is next read.
 */
#include "features/legal/legal_document_model.h"

#include "features/legal/legal_content.h"

#include <QVariantMap>

namespace brixo {

LegalDocumentModel::LegalDocumentModel(QObject* parent)
    : QObject(parent) {}

void LegalDocumentModel::setDocument(Document document) {
    if (document == m_document)
        return;
    m_document = document;
    emit contentChanged();
}

void LegalDocumentModel::setLanguageName(const QString& name) {
    if (name == m_languageName)
        return;
    m_languageName = name;
    emit contentChanged();
}

QVariantList LegalDocumentModel::sections() const {
    // The name is resolved on each read, so the setters need no more than to store their value and
    // emit.
    const AppLanguage language = appLanguageFromSetting(m_languageName);
    QVariantList list;
    for (const LegalSection& section : m_document == Terms ? termsSections(language) : privacySections(language))
        list.append(QVariantMap{{QStringLiteral("title"), section.title},
                                {QStringLiteral("paragraphs"), legalParagraphs(section.body)}});
    return list;
}

QString LegalDocumentModel::lastUpdated() {
    return legalLastUpdated;
}

} // namespace brixo
