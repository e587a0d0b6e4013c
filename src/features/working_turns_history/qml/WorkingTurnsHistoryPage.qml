import QtQuick
import Brixo.Components

// The working-turns history on its reports tab, over the application's repositories.
WorkingTurnsHistoryView {
    required property var scope

    repositories: scope.repositories
}
