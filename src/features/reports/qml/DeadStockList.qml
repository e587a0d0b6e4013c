import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The products without a sale in the range, by name: the first ten and how many more.
Item {
    id: root

    required property ReportProviders providers
    readonly property var rows: watch.value || []
    readonly property int shownCount: Math.min(rows.length, 10)

    implicitHeight: watch.ready ? (rows.length === 0 ? allSold.implicitHeight : card.implicitHeight) : 80

    ReportWatch {
        id: watch
        providers: root.providers
        name: "deadStockProvider"
    }
    ReportStateBox {
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDeadStock
    }
    ReportCardFrame {
        id: allSold
        objectName: "deadStockAllSold"
        visible: watch.ready && root.rows.length === 0
        width: parent.width
        success: true
        RowLayout {
            width: parent.width
            spacing: 8
            NamedIcon { name: "check_circle"; size: 20; color: ReportRules.green }
            Text {
                Layout.fillWidth: true
                text: L10n.t.sTodosLosProductosTuvieronVentasEnEstePeriodo
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Qt.alpha(ReportRules.green, 0.8)
                wrapMode: Text.Wrap
            }
        }
    }
    ReportCardFrame {
        id: card
        objectName: "deadStockList"
        visible: watch.ready && root.rows.length > 0
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: 8
                NamedIcon { name: "warning"; size: 20; color: ReportRules.orange }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sProductosSinVentas2
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    implicitWidth: pill.implicitWidth + 16
                    implicitHeight: pill.implicitHeight + 6
                    radius: 8
                    color: Qt.alpha(ReportRules.orange, 0.1)
                    Text {
                        id: pill
                        objectName: "deadStockCount"
                        anchors.centerIn: parent
                        text: String(root.rows.length)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: ReportRules.orange
                    }
                }
            }
            Repeater {
                model: root.shownCount
                delegate: RowLayout {
                    required property int index
                    readonly property var row: root.rows[index]
                    objectName: "deadStockLine"
                    Layout.fillWidth: true
                    spacing: 8
                    NamedIcon { name: "inventory_2"; size: 14; color: BrixoTheme.onSurfaceVariant }
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        color: BrixoTheme.onSurface
                    }
                    Text {
                        text: L10n.t.sStockArg0(row.stock)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }
            Text {
                objectName: "deadStockMore"
                Layout.topMargin: 4
                visible: root.rows.length > 10
                text: L10n.t.sArg0ProductosMas(root.rows.length - 10)
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 11
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }
}
