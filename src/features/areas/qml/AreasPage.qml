import QtQuick
import Brixo.Components

// The preparation areas on their management tab, over the application's repositories and area commands.
AreasView {
    required property var scope

    repositories: scope.repositories
    commands: scope.areaCommands
}
