import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// What customers returned in the range: the amount and one line per reason, or the green frame when
// nothing came back.
Item {
    id: root

    required property ReportProviders providers
    // The watched summary; whether anything came back is its count, whatever its reasons say.
    property var summary: watch.value || ({ count: 0, totalReturns: 0, byReason: [] })
    readonly property bool none: summary.count === 0

    implicitHeight: watch.ready ? (none ? noReturns.implicitHeight : card.implicitHeight) : 80

    ReportWatch {
        id: watch
        providers: root.providers
        name: "returnsSummaryProvider"
    }
    ReportStateBox {
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDevoluciones
    }
    ReportCardFrame {
        id: noReturns
        objectName: "returnsNone"
        visible: watch.ready && root.none
        width: parent.width
        success: true
        RowLayout {
            width: parent.width
            spacing: 8
            NamedIcon { name: "check_circle"; size: 20; color: ReportRules.green }
            Text {
                Layout.fillWidth: true
                text: L10n.t.sSinDevolucionesEnEstePeriodo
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
        objectName: "returnsSummary"
        visible: watch.ready && !root.none
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                NamedIcon { name: "undo"; size: 20; color: BrixoTheme.error }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sDevoluciones
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    implicitWidth: pill.implicitWidth + 16
                    implicitHeight: pill.implicitHeight + 6
                    radius: 8
                    color: Qt.alpha(BrixoTheme.error, 0.1)
                    Text {
                        id: pill
                        objectName: "returnsCount"
                        anchors.centerIn: parent
                        text: String(root.summary.count)
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: BrixoTheme.error
                    }
                }
            }
            CurrencyText {
                objectName: "returnsTotal"
                Layout.topMargin: 4
                Layout.bottomMargin: 6
                amount: root.summary.totalReturns
                prefix: "$"
                hint: true
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: BrixoTheme.error
            }
            Repeater {
                model: root.summary.byReason
                delegate: RowLayout {
                    id: reasonLine
                    required property var modelData
                    objectName: "returnsReason"
                    Layout.fillWidth: true
                    spacing: 8
                    Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: BrixoTheme.error }
                    Text {
                        objectName: "returnsReasonLabel"
                        Layout.fillWidth: true
                        // Read again when the language changes.
                        text: L10n.t ? FinanceCharts.returnReasonLabel(reasonLine.modelData.reason) : ""
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        color: BrixoTheme.onSurfaceVariant
                    }
                    Row {
                        Text {
                            objectName: "returnsReasonCount"
                            text: L10n.t.sArg04(reasonLine.modelData.count)
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: BrixoTheme.onSurface
                        }
                        CurrencyText {
                            objectName: "returnsReasonTotal"
                            amount: reasonLine.modelData.total
                            prefix: "$"
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
