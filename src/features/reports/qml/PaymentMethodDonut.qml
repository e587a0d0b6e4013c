import QtQuick
import Brixo.L10n
import Brixo.Reports

// How the range's sales split by payment method, each section in its method's colour.
Item {
    id: root

    required property ReportWatch watch
    required property SalesMethodTiles looks
    readonly property real total: {
        let sum = 0
        for (const section of root.looks.sections)
            sum += section.amount
        return sum
    }

    implicitHeight: stateBox.shown ? 200 : 240

    ReportStateBox {
        id: stateBox
        objectName: "paymentDonutState"
        anchors.fill: parent
        watch: root.watch
        errorText: L10n.t.sErrorAlCargarDatos
        emptyText: L10n.t.sSinVentasEnElRango
        empty: root.total === 0
    }
    DonutChart {
        objectName: "paymentDonut"
        anchors.fill: parent
        visible: !stateBox.shown
        total: root.total
        sections: root.looks.sections
    }
}
