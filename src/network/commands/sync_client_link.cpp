/*
 * Gives each sync client state a fixed text name, bare or with the enum's name in front.
 */
#include "network/commands/sync_client_link.h"

namespace brixo {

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
    // This state shares the final return, which also answers for a value outside the enum; without
    // a default label, compilers can warn about a forgotten state.
    case SyncClientState::disconnected:
        break;
    }
    return QStringLiteral("disconnected");
}

QString syncClientStateText(SyncClientState state) {
    return QStringLiteral("SyncClientState.") + syncClientStateName(state);
}

} // namespace brixo
