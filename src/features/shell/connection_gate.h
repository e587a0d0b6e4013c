#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class SyncClientControl;
class SyncModeNotifier;
class SyncSettingsControl;

// Blocks the root screen of a client PC while it is not connected to its server.
class ConnectionGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool blocking READ blocking NOTIFY blockingChanged)
    // The server sent this PC away: it waits for a retry or a sign-out instead of reconnecting by itself.
    Q_PROPERTY(bool sentAway READ sentAway NOTIFY blockingChanged)

public:
    ConnectionGate(SyncModeNotifier& mode, SyncClientControl& client, SyncSettingsControl& settings,
                   AuthSession& auth, QObject* parent = nullptr);

    [[nodiscard]] bool blocking() const;
    [[nodiscard]] bool sentAway() const;
    // Reconnects an existing client in every state but connected, also one the server sent away; without a
    // client, connects to the stored server.
    Q_INVOKABLE void retry();
    // For a client whose server is gone for good; asked for confirmation by the overlay first.
    Q_INVOKABLE void logout();

signals:
    void blockingChanged();

private:
    SyncModeNotifier& m_mode;
    SyncClientControl& m_client;
    SyncSettingsControl& m_settings;
    AuthSession& m_auth;
};

} // namespace brixo
