import QtQuick
import Brixo.Reports

// The sales tab of the reports, over the application's report figures and payment methods.
ReportsSalesView {
    required property var scope

    objectName: "reportsSalesPage"
    providers: scope.reports
    paymentMethods: scope.paymentMethods || null
}
