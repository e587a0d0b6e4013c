/*
 * Bundles references to the collaborators of the start-up pages into one QObject, so that a page
 * model needs a single pointer to reach them all.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// Declarations are enough for references; code that calls a member includes that type's header
// itself.
class Auth;
class ServerDiscovery;
class SyncClientControl;
class SyncModeNotifier;
class SyncServerControl;
class SyncSettingsControl;
class UserCommands;

// What the start-up pages act on, handed to each page's model; owned by the application scope.
class StartupServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    StartupServices(Auth& auth, SyncModeNotifier& mode, SyncSettingsControl& settings, SyncServerControl& server,
                    SyncClientControl& client, ServerDiscovery& discovery, UserCommands& users,
                    QObject* parent = nullptr)
        : QObject(parent)
        , auth(auth)
        , mode(mode)
        , settings(settings)
        , server(server)
        , client(client)
        , discovery(discovery)
        , users(users) {}

    // References are neither owned nor reseatable, so each object must outlive this one.
    Auth& auth;
    SyncModeNotifier& mode;
    SyncSettingsControl& settings;
    SyncServerControl& server;
    SyncClientControl& client;
    ServerDiscovery& discovery;
    UserCommands& users;
};

} // namespace brixo
