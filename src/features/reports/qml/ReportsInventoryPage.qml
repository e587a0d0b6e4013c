import QtQuick
import Brixo.Export
import Brixo.Reports

// The inventory tab of the reports, over the application's report figures and save-file chooser.
ReportsInventoryView {
    id: page

    required property var scope

    objectName: "reportsInventoryPage"
    providers: scope.reports
    saveFiles: scope.saveFiles || null

    SaveFileDialog { requests: page.saveFiles }
}
