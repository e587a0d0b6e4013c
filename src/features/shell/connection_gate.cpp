/*
 * Derives the blocked state on each read from the sync mode and the client's state, keeping no
 * copy of its own. A change in either source emits blockingChanged, which makes QML read both
 * properties again. Retry and logout only start work; the gate opens when the sources report a new
 * state.
 */
#include "features/shell/connection_gate.h"

#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/sync_mode_notifier.h"

namespace brixo {

ConnectionGate::ConnectionGate(SyncModeNotifier& mode, SyncClientControl& client,
                               SyncSettingsControl& settings, AuthSession& auth, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_client(client)
    , m_settings(settings)
    , m_auth(auth) {
    connect(&mode, &SyncModeNotifier::modeChanged, this, &ConnectionGate::blockingChanged);
    connect(&client, &SyncClientControl::stateChanged, this, &ConnectionGate::blockingChanged);
}

bool ConnectionGate::blocking() const {
    return m_mode.mode() == SyncOperationMode::client && m_client.state() != SyncClientState::connected;
}

bool ConnectionGate::sentAway() const {
    return blocking() && m_client.disconnectedByServer();
}

void ConnectionGate::retry() {
    if (m_client.state() == SyncClientState::connected)
        return;
    // An existing client is reconnected in place; connectTo is only for when there is none yet.
    if (m_client.hasClient()) {
        m_client.forceReconnect();
        return;
    }
    const QString server = m_settings.storedServerUrl();
    // With no stored server the retry ends silently.
    if (!server.isEmpty())
        spawn(m_client.connectTo(server));
}

void ConnectionGate::logout() {
    spawn(m_auth.logout());
}

} // namespace brixo
