pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// One bar per seller (the user who served the sales), against the best seller's total, with the count.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property real largest: {
        let top = 0
        for (const row of rows)
            top = Math.max(top, row.total)
        return top
    }

    implicitHeight: stateBox.shown ? 80 : list.implicitHeight

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesByTurnProvider"
    }
    ReportStateBox {
        id: stateBox
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarVentasPorTurno
        emptyText: root.rows.length === 0 ? L10n.t.sSinDatos : L10n.t.sSinVentas
        empty: root.rows.length === 0 || root.largest === 0
    }
    ColumnLayout {
        id: list
        width: parent.width
        visible: !stateBox.shown
        spacing: 10
        Repeater {
            model: root.rows
            delegate: RowLayout {
                id: line
                required property var modelData
                objectName: "sellerLine"
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "sellerName"
                    Layout.preferredWidth: 100
                    Layout.maximumWidth: 100
                    text: line.modelData.userName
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
                    color: Qt.alpha(BrixoTheme.primary, 0.1)
                    Rectangle {
                        objectName: "sellerBar"
                        readonly property real fill: SalesCharts.barFill(line.modelData.total, root.largest)
                        width: parent.width * fill
                        height: parent.height
                        radius: 4
                        color: BrixoTheme.primary
                    }
                }
                CurrencyText {
                    Layout.preferredWidth: 80
                    amount: line.modelData.total
                    prefix: "$"
                    popover: false
                    horizontalAlignment: Text.AlignRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.preferredWidth: 35
                    horizontalAlignment: Text.AlignRight
                    text: L10n.t.sArg0V(line.modelData.count)
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 10
                    color: BrixoTheme.onSurfaceVariant
                }
            }
        }
    }
}
