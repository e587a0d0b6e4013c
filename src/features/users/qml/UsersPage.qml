import QtQuick
import Brixo.Components

// The users screen on its management tab, over the application's repositories and user commands.
UsersView {
    required property var scope

    repositories: scope.repositories
    commands: scope.userCommands
}
