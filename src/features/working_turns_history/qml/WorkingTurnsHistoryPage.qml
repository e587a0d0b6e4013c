import QtQuick
import Brixo.Components
import Brixo.Export

// The working-turns history on its reports tab, over the application's repositories; its table's menu
// exports through the application's save-file chooser.
WorkingTurnsHistoryView {
    id: root

    required property var scope

    repositories: scope.repositories

    TableExporter {
        table: root.history
        saveFiles: root.scope.saveFiles || null
    }
    SaveFileDialog { requests: root.scope.saveFiles || null }
}
