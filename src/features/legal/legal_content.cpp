/*
 * Loads the terms and the privacy policy from JSON content files and turns them into sections with
 * the support contacts filled in. Both accessors go through sectionsOf, which parses a document
 * once per content language and keeps the result for the life of the process.
 */
#include "features/legal/legal_content.h"

#include "core/help/help_content_file.h"
#include "features/shell/support_links.h"

#include <QJsonObject>
#include <QJsonValue>
#include <map>

namespace brixo {
namespace {

// The cache key uses the language actually read, so two settings that lead to the same content
// share an entry. Returning a reference is sound because std::map does not move its elements on
// insertion. If parsing throws, nothing is stored and the next call tries again.
const QList<LegalSection>& sectionsOf(const QString& document, AppLanguage language) {
    static std::map<std::pair<QString, AppLanguage>, QList<LegalSection>> loaded;
    const AppLanguage effective = help::contentLanguage(document, language);
    const auto key = std::make_pair(document, effective);
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded
                    .emplace(key, parseLegalSections(help::readContentFile(document, effective),
                                                     LegalContacts::support()))
                    .first;
    return found->second;
}

} // namespace

LegalContacts LegalContacts::support() {
    return {SupportContact::emailAddress(), SupportContact::telegramHandle(), SupportContact::whatsappNumber()};
}

QList<LegalSection> parseLegalSections(const QByteArray& json, const LegalContacts& contacts) {
    QList<LegalSection> sections;
    for (const QJsonValue value : help::sectionsArray(json)) {
        // An array entry that is not an object becomes an empty object, and so a section with
        // empty title and body.
        const QJsonObject object = value.toObject();
        QString body = object.value(u"body").toString();
        // Placeholders are replaced in the body only; a title is kept as written.
        body.replace(QStringLiteral("{email}"), contacts.email)
            .replace(QStringLiteral("{telegram}"), contacts.telegram)
            .replace(QStringLiteral("{whatsapp}"), contacts.whatsapp);
        sections.append({object.value(u"title").toString(), body});
    }
    return sections;
}

const QList<LegalSection>& termsSections(AppLanguage language) {
    return sectionsOf(QStringLiteral("legal/terms"), language);
}

const QList<LegalSection>& privacySections(AppLanguage language) {
    return sectionsOf(QStringLiteral("legal/privacy"), language);
}

QStringList legalParagraphs(const QString& body) {
    return body.split(QStringLiteral("\n\n"), Qt::KeepEmptyParts);
}

} // namespace brixo
