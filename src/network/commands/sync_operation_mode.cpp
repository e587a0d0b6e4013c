/*
 * Names the operation modes and announces a change of the held mode.
 */
#include "network/commands/sync_operation_mode.h"

namespace brixo {

QString syncOperationModeName(SyncOperationMode mode) {
    switch (mode) {
    case SyncOperationMode::server:
        return QStringLiteral("server");
    case SyncOperationMode::client:
        return QStringLiteral("client");
    case SyncOperationMode::local:
        break;
    }
    return QStringLiteral("local");
}

QString syncOperationModeText(SyncOperationMode mode) {
    return QStringLiteral("SyncOperationMode.") + syncOperationModeName(mode);
}

void OperationModeHolder::setMode(SyncOperationMode mode) {
    // Setting the current mode again emits nothing.
    if (mode == m_mode)
        return;
    // Stored before the signal, so a directly connected slot that calls mode() sees the new value.
    m_mode = mode;
    emit modeChanged(mode);
}

} // namespace brixo
