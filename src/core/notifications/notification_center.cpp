#include "core/notifications/notification_center.h"

namespace brixo {

void NotificationCenter::notify(const AppException& exception) {
    emit notified(exception);
    emit notice(exception.message());
}

} // namespace brixo
