#include "core/session/sync_mode_notifier.h"

#include "core/session/session_services.h"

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

QString syncClientStateName(SyncClientState state) {
    switch (state) {
    case SyncClientState::connecting:
        return QStringLiteral("connecting");
    case SyncClientState::connected:
        return QStringLiteral("connected");
    case SyncClientState::reconnecting:
        return QStringLiteral("reconnecting");
    case SyncClientState::error:
        return QStringLiteral("error");
    case SyncClientState::disconnected:
        break;
    }
    return QStringLiteral("disconnected");
}

void SyncModeNotifier::setMode(SyncOperationMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

} // namespace brixo
