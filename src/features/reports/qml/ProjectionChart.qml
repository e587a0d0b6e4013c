import QtQuick
import Brixo.L10n
import Brixo.Reports

// What the least-squares trend of the days with sales projects for the given number of days ahead.
Item {
    id: root

    required property ReportProviders providers
    property int days: 1
    readonly property ProjectionChartModel series: series

    implicitHeight: stateBox.shown ? 200 : 280

    ReportWatch {
        id: watch
        providers: root.providers
        name: "salesProjectionProvider"
    }
    ProjectionChartModel {
        id: series
        projection: watch.value || null
        days: root.days
    }
    ReportStateBox {
        id: stateBox
        objectName: "projectionState"
        anchors.fill: parent
        watch: watch
        errorText: L10n.t.sErrorAlCargarProyeccion
        emptyText: series.enough ? L10n.t.sNoHayDatosParaProyectar : L10n.t.sSeNecesitanAlMenos2DiasDeDatos
        empty: !series.enough || series.largest <= 0
    }
    ProjectionChartBody {
        anchors.fill: parent
        visible: !stateBox.shown
        series: series
    }
}
