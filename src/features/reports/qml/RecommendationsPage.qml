import QtQuick
import Brixo.Reports

// The recommendations tab over the application's report figures.
RecommendationsView {
    required property var scope

    objectName: "recommendationsPage"
    reports: scope.reports
}
