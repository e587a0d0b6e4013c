import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// Where the range's expense money went: one bar per category against the largest, its amount and share,
// and the sum of them all.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property var bars: FinanceCharts.expenseBars(rows)

    implicitHeight: stateBox.shown ? 80 : content.implicitHeight

    ReportWatch {
        id: watch
        providers: root.providers
        name: "expensesByCategoryProvider"
    }
    ReportStateBox {
        id: stateBox
        objectName: "expensesState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarGastos
        emptyText: L10n.t.sSinGastos
        empty: root.bars.largest <= 0
    }
    ColumnLayout {
        id: content
        width: parent.width
        visible: !stateBox.shown
        spacing: 10

        Repeater {
            model: content.visible ? root.rows : []
            delegate: RowLayout {
                id: line

                required property var modelData
                required property int index
                // Fewer rows come in before the Repeater drops the surplus delegates: those read no bar.
                readonly property var bar: root.bars.bars[index] ?? { fill: 0, share: "" }

                objectName: "expenseRow"
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "expenseCategory"
                    Layout.preferredWidth: 100
                    text: line.modelData.category
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 8
                    radius: 4
                    color: Qt.alpha(BrixoTheme.error, 0.1)
                    Rectangle {
                        objectName: "expenseBar"
                        readonly property real fill: line.bar.fill
                        width: parent.width * fill
                        height: parent.height
                        radius: 4
                        color: BrixoTheme.error
                    }
                }
                CurrencyText {
                    objectName: "expenseTotal"
                    Layout.preferredWidth: 80
                    amount: line.modelData.total
                    prefix: "$"
                    horizontalAlignment: Text.AlignRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "expenseShare"
                    Layout.preferredWidth: 40
                    horizontalAlignment: Text.AlignRight
                    text: line.bar.share
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 10
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: -6 // 4 px under the last row
            Layout.bottomMargin: -4 // 6 px over the total
            implicitHeight: 1
            color: Qt.alpha(BrixoTheme.outlineVariant, 0.3)
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: L10n.t.sTotalGastos2
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: BrixoTheme.onSurface
            }
            CurrencyText {
                objectName: "expensesSum"
                amount: root.bars.sum
                prefix: "$"
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: BrixoTheme.error
            }
        }
    }
}
