#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The search text of a list screen, kept for the run: the text survives leaving the screen, while the
// field of a newly built screen starts empty.
class SearchQuery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit SearchQuery(QObject* parent = nullptr)
        : QObject(parent) {}

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text) {
        if (text == m_text)
            return;
        m_text = text;
        emit textChanged();
    }
    Q_INVOKABLE void clear() { setText({}); }

signals:
    void textChanged();

private:
    QString m_text;
};

} // namespace brixo
