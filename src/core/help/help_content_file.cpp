/*
 * Finds and reads the built-in JSON documents: contentLanguage() picks the language,
 * readContentFile() loads exactly that language's file with no fallback of its own, and
 * sectionsArray() takes the sections out of its bytes.
 */
#include "core/help/help_content_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <stdexcept>

namespace brixo::help {
namespace {

QString resourcePath(const QString& document, AppLanguage language) {
    return QStringLiteral(":/brixo/help/%1_%2.json").arg(document, languageCode(language));
}

} // namespace

AppLanguage contentLanguage(const QString& document, AppLanguage language) {
    const AppLanguage effective = resolveLanguage(language);
    // The Spanish file is not looked for here; if it is absent, readContentFile() throws.
    return QFile::exists(resourcePath(document, effective)) ? effective : AppLanguage::es;
}

QByteArray readContentFile(const QString& document, AppLanguage language) {
    QFile file(resourcePath(document, language));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no built-in document " + file.fileName().toStdString());
    return file.readAll();
}

QJsonArray sectionsArray(const QByteArray& json) {
    // Broken JSON gives a null document, whose object is empty, so it ends in the same throw as a
    // missing "sections".
    const QJsonValue sections = QJsonDocument::fromJson(json).object().value(u"sections");
    if (!sections.isArray())
        throw std::runtime_error("a built-in document without sections");
    return sections.toArray();
}

QStringList stringList(const QJsonValue& value) {
    QStringList texts;
    // A value that is no array gives an empty list; an item that is no text gives an empty string,
    // so the others keep their positions.
    for (const QJsonValue item : value.toArray())
        texts.append(item.toString());
    return texts;
}

} // namespace brixo::help
