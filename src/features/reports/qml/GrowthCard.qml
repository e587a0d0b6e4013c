import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The range's sales against the window of equal length before it.
Item {
    id: root

    required property ReportProviders providers
    readonly property var growth: watch.value || ({})
    readonly property bool growing: (growth.growthPct ?? 0) >= 0
    readonly property color statusColor: growing ? ReportRules.green : ReportRules.red

    implicitHeight: watch.ready ? card.implicitHeight : 70

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesGrowthProvider"
    }
    ReportStateBox {
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarCrecimiento
    }
    Rectangle {
        id: card
        objectName: "growthCard"
        visible: watch.ready
        width: parent.width
        implicitHeight: row.implicitHeight + 32
        radius: 12
        color: Qt.alpha(root.statusColor, 0.08)
        border.width: 1
        border.color: root.statusColor

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16
            NamedIcon {
                objectName: "growthIcon"
                name: root.growing ? "trending_up" : "trending_down"
                size: 40
                color: root.statusColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sCrecimientoVsPeriodoAnterior
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "growthFigure"
                        text: ReportRules.growth(root.growth.growthPct ?? 0)
                        font.family: BrixoTheme.headlineMedium.family
                        font.pixelSize: BrixoTheme.headlineMedium.pixelSize
                        font.bold: true
                        color: root.statusColor
                    }
                    Row {
                        CurrencyText { amount: root.growth.current ?? 0; prefix: "$"; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                        Text { text: L10n.t.sVs; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                        CurrencyText { amount: root.growth.previous ?? 0; prefix: "$"; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurfaceVariant }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sComparaLasVentasDeEstePeriodoConEl
                    font: BrixoTheme.labelSmall
                    color: BrixoTheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
