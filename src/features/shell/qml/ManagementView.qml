import QtQuick
import Brixo.L10n
import Brixo.Shell

// The management module: eleven sections in the order the user sees them.
ModuleView {
    objectName: "managementView"
    title: L10n.t.sGestion
    // Each section's icon, unselected and selected, and the module's own.
    icons: [["badge", "badge"], ["groups", "groups"], ["local_shipping", "local_shipping"],
        ["receipt_long", "receipt_long"], ["event_repeat", "event_repeat"], ["sell", "sell"],
        ["local_offer", "local_offer"], ["payments", "payments"], ["currency_exchange", "currency_exchange"],
        ["place", "place"], ["percent", "percent"]]
    moduleIcon: "admin_panel_settings"
    labels: [L10n.t.sUsuarios, L10n.t.sClientes, L10n.t.sProveedores, L10n.t.sGastos, L10n.t.sGastosFijos,
        L10n.t.sCategoriasDeGastos, L10n.t.sCategoriasDeProductos, L10n.t.sMetodosDePagos, L10n.t.sMonedas,
        L10n.t.sAreas, L10n.t.ticketTaxesDefault]
    routes: ["UsersRoute", "CustomersRoute", "SuppliersRoute", "ExpensesRoute", "FixedExpensesRoute",
        "ExpenseCategoriesRoute", "ProductCategoriesRoute", "PaymentMethodsRoute", "CurrenciesRoute",
        "AreasRoute", "TaxesRoute"]
}
