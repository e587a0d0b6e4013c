import QtQuick
import Brixo.Components

// The ticket settings tab over the application's settings map, repositories and taxes.
TicketSettingsView {
    required property var scope

    appSettings: scope.appSettings
    repositories: scope.repositories
    taxes: scope.taxes
}
