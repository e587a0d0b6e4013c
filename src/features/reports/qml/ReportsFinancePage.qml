import QtQuick
import Brixo.Reports

// The finance tab of the reports, over the application's report figures.
ReportsFinanceView {
    required property var scope

    objectName: "reportsFinancePage"
    providers: scope.reports
}
