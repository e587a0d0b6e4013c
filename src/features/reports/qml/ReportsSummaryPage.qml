import QtQuick
import Brixo.Reports

// The summary tab of the reports, over the application's report figures.
ReportsSummaryView {
    required property var scope

    objectName: "reportsSummaryPage"
    providers: scope.reports
}
