#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The rules of a settings text field: Enter saves; leaving the field saves once, even unchanged, until it
// is entered again; a new stored value replaces the text only when it differs from the text, and a stored
// value that stays the same leaves what is being typed alone.
class SettingTextField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stored READ stored WRITE setStored NOTIFY storedChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit SettingTextField(QObject* parent = nullptr);

    [[nodiscard]] QString stored() const { return m_stored; }
    void setStored(const QString& stored);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);

    Q_INVOKABLE void enterPressed();
    Q_INVOKABLE void focusChanged(bool focused);

signals:
    void storedChanged();
    void textChanged();
    void save(const QString& text);

private:
    QString m_stored;
    QString m_text;
    bool m_storedOnce = false;
    bool m_savedSinceLeaving = false;
};

} // namespace brixo
