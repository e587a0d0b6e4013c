import QtQuick
import Brixo.Components

// The general settings tab over the application's settings, repositories and update checker.
GeneralSettingsView {
    required property var scope

    appSettings: scope.appSettings
    repositories: scope.repositories
    updates: scope.updateStatus
}
