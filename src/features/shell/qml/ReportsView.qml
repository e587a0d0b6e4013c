import QtQuick
import Brixo.L10n
import Brixo.Shell

// The reports module: nine sections; its title is the same in every language.
ModuleView {
    objectName: "reportsView"
    title: "Reportes"
    spokenTitle: L10n.t.sReportes
    // Each section's icon, unselected and selected, and the module's own.
    icons: [["summarize", "summarize"], ["trending_up", "trending_up"],
        ["account_balance", "account_balance"], ["warehouse", "warehouse"], ["lightbulb", "lightbulb"],
        ["history", "history"], ["fact_check", "fact_check"], ["work_history", "work_history"],
        ["receipt_long", "receipt_long"]]
    moduleIcon: "assessment"
    labels: [L10n.t.sResumen, L10n.t.sVentas, L10n.t.sFinanzas, L10n.t.sInventario, L10n.t.sRecomendaciones,
        L10n.t.sTransacciones, L10n.t.sAuditoria, L10n.t.sTurnos, L10n.t.sComandas]
    routes: ["ReportsSummaryRoute", "ReportsSalesRoute", "ReportsFinanceRoute", "ReportsInventoryRoute",
        "RecommendationsRoute", "TransactionsRoute", "AuditLogRoute", "WorkingTurnsHistoryRoute",
        "ComandasHistoryRoute"]
}
