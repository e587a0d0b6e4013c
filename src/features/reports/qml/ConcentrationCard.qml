import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// How much of the turnover the three best-selling products bring; 60 % or more is a warning.
Item {
    id: root

    required property ReportProviders providers
    readonly property var concentration: watch.value || ({})
    readonly property real pct: concentration.pct ?? 0
    readonly property bool concentrated: pct >= 60
    readonly property color statusColor: concentrated ? ReportRules.orange : ReportRules.green

    implicitHeight: watch.ready ? card.implicitHeight : 80

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesConcentrationProvider"
    }
    ReportStateBox {
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarConcentracion
    }
    ReportCardFrame {
        id: card
        objectName: "concentrationCard"
        visible: watch.ready
        width: parent.width

        ColumnLayout {
            width: parent.width
            spacing: 8
            RowLayout {
                spacing: 8
                NamedIcon { name: "donut_large"; size: 22; color: BrixoTheme.primary }
                Text {
                    text: L10n.t.sConcentracionDeVentas
                    font.family: BrixoTheme.titleMedium.family
                    font.pixelSize: BrixoTheme.titleMedium.pixelSize
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "concentrationFigure"
                    text: ReportRules.percent(root.pct)
                    font.family: BrixoTheme.headlineMedium.family
                    font.pixelSize: BrixoTheme.headlineMedium.pixelSize
                    font.bold: true
                    color: root.statusColor
                }
                Text {
                    text: L10n.t.sDeLasVentasVienenDeLosTop3
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 6
                radius: 3
                color: Qt.alpha(root.statusColor, 0.2)
                Rectangle {
                    width: parent.width * Math.min(Math.max(root.pct / 100, 0), 1)
                    height: parent.height
                    radius: 3
                    color: root.statusColor
                }
            }
            Row {
                Text { text: L10n.t.sTop3; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                CurrencyText { amount: root.concentration.topRevenue ?? 0; prefix: "$"; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                Text { text: L10n.t.sDe; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                CurrencyText { amount: root.concentration.totalRevenue ?? 0; prefix: "$"; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
            }
            Text {
                objectName: "concentrationWarning"
                Layout.fillWidth: true
                visible: root.concentrated
                text: L10n.t.sDependenciaAltaDePocosProductosSiUnoDeja
                font: BrixoTheme.labelSmall
                color: ReportRules.orange
                wrapMode: Text.Wrap
            }
        }
    }
}
