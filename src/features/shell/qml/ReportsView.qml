import QtQuick
import Brixo.L10n
import Brixo.Shell

// The reports module: nine sections; its title is the same in every language.
ModuleView {
    objectName: "reportsView"
    title: "Reportes"
    labels: [L10n.t.sResumen, L10n.t.sVentas, L10n.t.sFinanzas, L10n.t.sInventario, L10n.t.sRecomendaciones,
        L10n.t.sTransacciones, L10n.t.sAuditoria, L10n.t.sTurnos, L10n.t.sComandas]
    routes: ["ReportsSummaryRoute", "ReportsSalesRoute", "ReportsFinanceRoute", "ReportsInventoryRoute",
        "RecommendationsRoute", "TransactionsRoute", "AuditLogRoute", "WorkingTurnsHistoryRoute",
        "ComandasHistoryRoute"]
}
