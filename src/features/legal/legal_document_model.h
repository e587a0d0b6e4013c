#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// One legal document in the interface language, as the document page shows it.
class LegalDocumentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Document { Terms, Privacy };
    Q_ENUM(Document)

private:
    Q_PROPERTY(Document document READ document WRITE setDocument NOTIFY contentChanged)
    // The stored name of the interface language ("system", "es", ...), as the language state gives it.
    Q_PROPERTY(QString languageName READ languageName WRITE setLanguageName NOTIFY contentChanged)
    // Per section: title and paragraphs.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
    Q_PROPERTY(QString lastUpdated READ lastUpdated CONSTANT)

public:
    explicit LegalDocumentModel(QObject* parent = nullptr);

    [[nodiscard]] Document document() const { return m_document; }
    void setDocument(Document document);
    [[nodiscard]] QString languageName() const { return m_languageName; }
    void setLanguageName(const QString& name);
    [[nodiscard]] QVariantList sections() const;
    [[nodiscard]] static QString lastUpdated();

signals:
    void contentChanged();

private:
    Document m_document = Terms;
    QString m_languageName;
};

} // namespace brixo
