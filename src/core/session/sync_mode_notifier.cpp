/*
 * Applies a mode change: setting the current mode again returns early, so modeChanged() and the
 * log line mark real changes only.
 */
#include "core/session/sync_mode_notifier.h"

#include "core/logging/app_logger.h"

namespace brixo {

void SyncModeNotifier::setMode(SyncOperationMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    AppLogger::debug(QStringLiteral("Operation mode: ") + syncOperationModeText(mode),
                     QStringLiteral("sync"));
    emit modeChanged();
}

} // namespace brixo
