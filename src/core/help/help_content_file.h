#pragma once

#include "core/l10n/app_language.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

class QJsonValue;

// The built-in documents (manual, terms, privacy policy): one JSON file per document and language, compiled
// into the application as resources under ":/brixo/help/".
namespace brixo::help {

// The language whose file of the document is read for the value: the language it stands for on this PC when
// that file exists, else Spanish.
[[nodiscard]] AppLanguage contentLanguage(const QString& document, AppLanguage language);

// The file of the document ("user_manual/manual", "legal/terms") in that language; throws std::runtime_error
// when the application holds none.
[[nodiscard]] QByteArray readContentFile(const QString& document, AppLanguage language);

// The "sections" array of a document file; throws std::runtime_error when there is none.
[[nodiscard]] QJsonArray sectionsArray(const QByteArray& json);

[[nodiscard]] QStringList stringList(const QJsonValue& value);

} // namespace brixo::help
