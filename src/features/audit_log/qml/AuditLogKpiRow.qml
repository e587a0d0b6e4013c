import QtQuick
import Brixo.AuditLog
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The six counters of the shown rows: all of them, then created, updated, deleted, sales and returns.
ResponsiveKpiGrid {
    id: root

    required property var counts

    tiles: [
        KpiCard { objectName: "kpiTotal"; title: L10n.t.sAcciones; value: String(root.counts.total ?? 0); icon: "history" },
        KpiCard {
            objectName: "kpiCreated"; title: L10n.t.commonCreate; value: String(root.counts.created ?? 0)
            icon: "add_circle"; color: AuditActionStyles.color("create")
        },
        KpiCard {
            objectName: "kpiUpdated"; title: L10n.t.sActualizar; value: String(root.counts.updated ?? 0)
            icon: "edit"; color: AuditActionStyles.color("update")
        },
        KpiCard {
            objectName: "kpiDeleted"; title: L10n.t.commonDelete; value: String(root.counts.deleted ?? 0)
            icon: "delete"; color: AuditActionStyles.color("delete")
        },
        KpiCard {
            objectName: "kpiSales"; title: L10n.t.sVentas; value: String(root.counts.sales ?? 0)
            icon: "point_of_sale"; color: AuditActionStyles.color("sale")
        },
        KpiCard {
            objectName: "kpiReturns"; title: L10n.t.sDevoluciones; value: String(root.counts.returns ?? 0)
            icon: "undo"; color: AuditActionStyles.color("return_")
        }
    ]
}
