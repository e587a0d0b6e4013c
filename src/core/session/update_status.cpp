/*
 * Turns an update status into a fixed text spelled like its enumerator, so the two must be changed
 * together.
 */
#include "core/session/update_status.h"

namespace brixo {

QString updateStatusName(UpdateStatus status) {
    switch (status) {
    case UpdateStatus::idle:
        return QStringLiteral("idle");
    case UpdateStatus::checking:
        return QStringLiteral("checking");
    case UpdateStatus::available:
        return QStringLiteral("available");
    case UpdateStatus::upToDate:
        return QStringLiteral("upToDate");
    case UpdateStatus::downloading:
        return QStringLiteral("downloading");
    case UpdateStatus::ready:
        return QStringLiteral("ready");
    case UpdateStatus::installing:
        return QStringLiteral("installing");
    case UpdateStatus::installed:
        return QStringLiteral("installed");
    case UpdateStatus::error:
        return QStringLiteral("error");
    }
    // Reached only by a value that matches no enumerator. Without a default case, compilers can
    // warn when a new status has no case here.
    return {};
}

} // namespace brixo
