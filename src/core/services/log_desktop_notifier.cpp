/*
 * Writes each notice as one log line; there is nothing to set up, so show does not depend on
 * initialize.
 */
#include "core/services/log_desktop_notifier.h"

#include "core/logging/app_logger.h"

namespace brixo {

QCoro::Task<> LogDesktopNotifier::initialize() {
    co_return;
}

QCoro::Task<> LogDesktopNotifier::show(DesktopNotice notice) {
    // All four texts are filled in by one call, so a "%1" inside a title or body stays as it is.
    AppLogger::info(QStringLiteral("Notice %1 [%2]: %3 - %4")
                        .arg(QString::number(notice.id), notice.channelName, notice.title, notice.body),
                    QStringLiteral("notifications"));
    co_return;
}

} // namespace brixo
