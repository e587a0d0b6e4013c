import QtQuick
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The six key figures of the listed returns: one row from 1024 px, two rows of three from 600, else three
// rows of two.
ResponsiveKpiGrid {
    id: root

    required property var model

    objectName: "returnsKpiRow"
    tiles: [
        KpiCard {
            objectName: "returnsTotal"
            title: L10n.t.sTotalDevuelto
            icon: "undo"
            color: BrixoTheme.error
            value: ""
            amount: root.model.total
        },
        KpiCard {
            objectName: "returnsCount"
            title: L10n.t.sDevoluciones
            icon: "receipt_long"
            value: String(root.model.count)
        },
        KpiCard {
            objectName: "returnsAverage"
            title: L10n.t.sPromedio
            icon: "trending_down"
            value: ""
            amount: root.model.average
        },
        KpiCard {
            objectName: "returnsDamaged"
            title: L10n.t.sDanado
            icon: "broken_image"
            color: "#F44336"
            value: ""
            amount: root.model.damaged
        },
        KpiCard {
            objectName: "returnsCustomer"
            title: L10n.t.sCliente
            icon: "person_outline"
            color: "#2196F3"
            value: ""
            amount: root.model.customerRequest
        },
        KpiCard {
            objectName: "returnsError"
            title: L10n.t.commonError
            icon: "error_outline"
            color: "#FF9800"
            value: ""
            amount: root.model.error
        }
    ]
}
