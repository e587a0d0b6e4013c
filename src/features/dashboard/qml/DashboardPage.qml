import QtQuick
import Brixo.Dashboard

// The dashboard tab over the application's dashboard feeds and payment methods.
DashboardView {
    required property var scope

    objectName: "dashboardPage"
    providers: scope.dashboard
    paymentMethods: scope.paymentMethods
}
