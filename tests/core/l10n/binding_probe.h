#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A QML object with one text property, so tests can bind it without the QtQml import.
class BindingProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text NOTIFY textChanged)
    Q_PROPERTY(QString other MEMBER m_other NOTIFY otherChanged)

signals:
    void textChanged();
    void otherChanged();

private:
    QString m_text;
    QString m_other;
};
