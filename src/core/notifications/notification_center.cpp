/*
 * Publishes notices as signals, an exception going out both whole and as its message alone.
 */
#include "core/notifications/notification_center.h"

namespace brixo {

void NotificationCenter::notify(const AppException& exception) {
    emit notified(exception);
    emit notice(exception.message());
}

void NotificationCenter::tell(const QString& message) {
    emit notice(message);
}

} // namespace brixo
