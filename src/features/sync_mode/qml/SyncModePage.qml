import QtQuick
import Brixo.SyncMode

// The settings' server tab over the application's sync server and its settings.
SyncModeView {
    required property var scope

    objectName: "syncModeView"
    syncServer: scope.syncServer || null
    settings: scope.syncSettings || null
}
