import QtQuick
import QtQuick.Layouts
import QtCharts
import Brixo.Components
import Brixo.Reports
import Brixo.Theme

// A donut beside its legend, 3 : 2: a section per entry in the given order, titled with its share, and a
// legend line per entry with its amount and share to one decimal. Sections worth nothing draw no slice.
RowLayout {
    id: root

    // Each {label, amount, color}.
    property var sections: []
    property real total: 0
    // Below the legend lines, such as a total.
    property Component legendFooter: null
    // The titles of the drawn slices, in order.
    readonly property var sliceTitles: {
        const titles = []
        for (const section of sections)
            if (section.amount > 0)
                titles.push(ReportRules.shareTitle(section.amount, total))
        return titles
    }

    spacing: 12

    function rebuild() {
        pie.clear()
        for (const section of sections) {
            if (section.amount <= 0)
                continue
            const slice = pie.append(ReportRules.shareTitle(section.amount, total), section.amount)
            slice.color = section.color
            slice.borderColor = BrixoTheme.surface
            slice.borderWidth = 2
            slice.labelVisible = true
            slice.labelColor = "white"
            slice.labelFont = Qt.font({ family: BrixoTheme.fontFamily, pixelSize: 12, bold: true })
            slice.labelPosition = PieSlice.LabelInsideHorizontal
        }
    }
    onSectionsChanged: rebuild()
    onTotalChanged: rebuild()
    Component.onCompleted: rebuild()

    ChartView {
        id: chart
        objectName: "donutChart"
        readonly property real side: Math.max(1, Math.min(plotArea.width, plotArea.height))

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 3
        antialiasing: true
        backgroundColor: "transparent"
        legend.visible: false
        margins { top: 0; bottom: 0; left: 0; right: 0 }
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear

        PieSeries {
            id: pie
            // A 40 px hole in a 50 px ring, as far as the chart is large enough.
            size: Math.min(1, 180 / chart.side)
            holeSize: Math.min(0.99, 80 / chart.side)
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 2
        Layout.alignment: Qt.AlignVCenter
        spacing: 16

        Repeater {
            model: root.sections

            delegate: RowLayout {
                required property var modelData
                objectName: "donutLegendItem"
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 4
                    implicitWidth: 10
                    implicitHeight: 10
                    radius: 5
                    color: modelData.color
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: modelData.label
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 11
                        color: BrixoTheme.onSurfaceVariant
                    }
                    CurrencyText {
                        amount: modelData.amount
                        prefix: "$"
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "donutLegendShare"
                        text: ReportRules.shareLegend(modelData.amount, root.total)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 10
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }
        }
        Loader {
            Layout.fillWidth: true
            active: root.legendFooter !== null
            visible: active
            sourceComponent: root.legendFooter
        }
    }
}
