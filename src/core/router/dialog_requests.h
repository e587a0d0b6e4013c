#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The way one feature's screen opens another feature's dialog: it asks here, and the screen that hosts the
// dialog answers requested(). The subject is what the dialog opens with (a sale, or nothing).
class DialogRequests : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    using QObject::QObject;

    Q_INVOKABLE void show(const QVariant& subject = {}) { emit requested(subject); }

signals:
    void requested(const QVariant& subject);
};

} // namespace brixo
