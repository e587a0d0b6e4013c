import QtQuick
import Brixo.L10n
import Brixo.Reports

// The range's revenue, cost and profit day by day, or why there is nothing to draw.
Item {
    id: root

    required property ReportProviders providers
    readonly property list<var> rows: watch.value || []
    readonly property real largest: FinanceCharts.profitTrend(rows).largest

    implicitHeight: stateBox.shown ? 200 : 260

    ReportWatch {
        id: watch
        providers: root.providers
        name: "profitTrendProvider"
    }
    ReportStateBox {
        id: stateBox
        objectName: "profitTrendState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: root.rows.length === 0 ? L10n.t.sSinDatosEnElRangoSeleccionado : L10n.t.sNoHayDatosDeGanancias
        empty: root.rows.length === 0 || root.largest === 0
    }
    Loader {
        anchors.fill: parent
        active: !stateBox.shown
        sourceComponent: Component {
            ProfitTrendBody { rows: root.rows }
        }
    }
}
