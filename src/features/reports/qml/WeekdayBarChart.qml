pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// Seven columns, Monday to Sunday, each as high as its share of the best day's total; weekends faded.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property var columns: SalesCharts.weekdayColumns(rows, L10n.localeName)
    readonly property real largest: {
        let top = 0
        for (const row of rows)
            top = Math.max(top, row.total)
        return top
    }
    readonly property bool drawn: !stateBox.shown

    implicitHeight: watch.loading || watch.error !== "" ? 200 : drawn ? 200 : 120

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesByWeekdayProvider"
    }
    ReportStateBox {
        id: stateBox
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: root.rows.length === 0 ? L10n.t.sSinDatos : L10n.t.sSinVentas
        empty: root.rows.length === 0 || root.largest === 0
    }
    ColumnLayout {
        anchors.fill: parent
        visible: root.drawn
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Repeater {
                model: root.columns
                delegate: Item {
                    id: column
                    required property var modelData
                    required property int index
                    objectName: "weekdayColumn"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    Text {
                        objectName: "weekdayCount"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: bar.top
                        anchors.bottomMargin: 2
                        visible: column.modelData.count > 0
                        text: L10n.t.sArg0V(column.modelData.count)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 8
                        color: BrixoTheme.onSurfaceVariant
                    }
                    // Rounded at the top only: the rounded bottom corners are cut off below.
                    Item {
                        id: bar
                        objectName: "weekdayBar"
                        readonly property string tooltip:
                            L10n.t.sArg0Arg1CountVentas(column.modelData.label, ReportRules.money(column.modelData.total),
                                                        column.modelData.count)
                        readonly property color color: column.modelData.weekend ? Qt.alpha(BrixoTheme.primary, 0.6)
                                                                                : BrixoTheme.primary
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 3
                        anchors.rightMargin: 3
                        height: column.modelData.height
                        clip: true
                        Rectangle {
                            width: parent.width
                            height: parent.height + 4
                            radius: 4
                            color: bar.color
                        }
                        HoverHandler { id: hover }
                        TapHandler { id: press; longPressThreshold: 0.5 }
                        ToolTip.visible: hover.hovered || press.pressed
                        ToolTip.text: bar.tooltip
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: root.columns
                delegate: Text {
                    required property var modelData
                    objectName: "weekdayLabel"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.label
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
    }
}
