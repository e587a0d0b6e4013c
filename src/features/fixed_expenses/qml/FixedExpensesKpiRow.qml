import QtQuick
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The four key figures of the filtered fixed expenses: one row from 600 px, else two rows of two.
ResponsiveKpiGrid {
    id: root

    required property var model

    objectName: "fixedExpensesKpiRow"
    rowSizes: Geometry.expenseKpiRowSizes(width)
    tiles: [
        KpiCard {
            objectName: "fixedExpensesTotal"
            title: L10n.t.sTotalGastosFijos
            icon: "repeat"
            color: BrixoTheme.error
            value: ""
            amount: root.model.total
        },
        KpiCard {
            objectName: "fixedExpensesCount"
            title: L10n.t.sRegistros
            icon: "receipt"
            value: String(root.model.count)
        },
        KpiCard {
            objectName: "fixedExpensesAverage"
            title: L10n.t.sPromedio
            icon: "trending_up"
            value: ""
            amount: root.model.average
        },
        KpiCard {
            objectName: "fixedExpensesActive"
            title: L10n.t.sActivos
            icon: "check_circle"
            value: root.model.activeText
        }
    ]
}
