#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The system clipboard for QML.
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Clipboard(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE void setText(const QString& text) const;
};

} // namespace brixo
