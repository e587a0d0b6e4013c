import QtQuick
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The four key figures of the filtered expenses: one row from 600 px, else two rows of two.
ResponsiveKpiGrid {
    id: root

    required property var model

    objectName: "expensesKpiRow"
    rowSizes: Geometry.expenseKpiRowSizes(width)
    tiles: [
        KpiCard {
            objectName: "expensesTotal"
            title: L10n.t.sTotalGastos
            icon: "money_off"
            color: BrixoTheme.error
            value: ""
            amount: root.model.total
        },
        KpiCard {
            objectName: "expensesCount"
            title: L10n.t.sRegistros
            icon: "receipt"
            value: String(root.model.count)
        },
        KpiCard {
            objectName: "expensesAverage"
            title: L10n.t.sPromedio
            icon: "trending_up"
            value: ""
            amount: root.model.average
        },
        KpiCard {
            objectName: "expensesTopCategory"
            title: L10n.t.sTopCategoria
            icon: "category"
            value: root.model.topCategory
        }
    ]
}
