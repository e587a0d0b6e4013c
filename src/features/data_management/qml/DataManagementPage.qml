import QtQuick
import Brixo.DataManagement
import Brixo.Export

// The settings' data tab: the data sets' export tiles over the application's repositories, saving through
// the application's save dialog.
DataManagementView {
    id: root

    required property var scope

    repositories: scope.repositories
    exports: scope.dataExports || null

    SaveFileDialog { requests: root.scope.saveFiles || null }
}
