#pragma once

#include "core/exceptions/app_exception.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The one channel on which guards, notifiers and dialogs publish what the user must see. A publication
// reaches the listeners connected at that moment, once; nothing is kept for later listeners, so a notice
// published while no root view listens is lost.
class NotificationCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    using QObject::QObject;

    void notify(const AppException& exception);
    // A notice of this PC's own state, not the failure of something the user did: only the snackbar hears it.
    void tell(const QString& message);

signals:
    void notified(const brixo::AppException& exception);
    // The localized message of each publication, for the root view's snackbar.
    void notice(const QString& message);
};

} // namespace brixo
