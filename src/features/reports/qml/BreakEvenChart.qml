import QtQuick
import Brixo.L10n
import Brixo.Reports

// The break-even chart of the range's days with sales, or why there is nothing to draw.
Item {
    id: root

    required property ReportProviders providers
    readonly property list<var> rows: watch.value || []
    readonly property real largest: FinanceCharts.breakEven(rows).largest

    implicitHeight: stateBox.shown ? 200 : 280

    ReportWatch {
        id: watch
        providers: root.providers
        name: "breakEvenDataProvider"
    }
    ReportStateBox {
        id: stateBox
        objectName: "breakEvenState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: root.rows.length === 0 ? L10n.t.sSinDatosSuficientes : L10n.t.sNoHayDatos
        empty: root.rows.length === 0 || root.largest === 0
    }
    Loader {
        anchors.fill: parent
        active: !stateBox.shown
        sourceComponent: Component {
            BreakEvenBody { rows: root.rows }
        }
    }
}
