#pragma once

namespace brixo {

class AuthSession;
class NotificationCenter;
class SyncClientControl;
class SyncModeNotifier;
class SyncServerControl;
class SyncSettingsControl;
class UsersDirectory;
class WorkingTurnSource;

// What the guards read and act on; owned by the application scope, outliving the guards.
struct GuardServices {
    AuthSession& auth;
    WorkingTurnSource& turns;
    UsersDirectory& users;
    SyncModeNotifier& mode;
    SyncServerControl& server;
    SyncClientControl& client;
    SyncSettingsControl& syncSettings;
    NotificationCenter& notifications;
};

} // namespace brixo
