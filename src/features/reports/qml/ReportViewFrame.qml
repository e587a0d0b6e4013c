import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Reports

// What every report view shares: the date filter bar of the one report range over the view's body.
ColumnLayout {
    id: root

    required property ReportProviders providers
    default property alias body: bodyArea.data

    spacing: 0

    ReportFiltersBar {
        objectName: "reportFiltersBar"
        Layout.fillWidth: true
        start: root.providers.range.start
        end: root.providers.range.end
        onRangeChosen: (start, end) => root.providers.range.setRange(start, end)
    }
    Item {
        id: bodyArea
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
