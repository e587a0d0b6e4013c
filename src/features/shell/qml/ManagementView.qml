import QtQuick
import Brixo.L10n
import Brixo.Shell

// The management module: eleven sections in the order the user sees them.
ModuleView {
    objectName: "managementView"
    title: L10n.t.sGestion
    labels: [L10n.t.sUsuarios, L10n.t.sClientes, L10n.t.sProveedores, L10n.t.sGastos, L10n.t.sGastosFijos,
        L10n.t.sCategoriasDeGastos, L10n.t.sCategoriasDeProductos, L10n.t.sMetodosDePagos, L10n.t.sMonedas,
        L10n.t.sAreas, L10n.t.ticketTaxesDefault]
    routes: ["UsersRoute", "CustomersRoute", "SuppliersRoute", "ExpensesRoute", "FixedExpensesRoute",
        "ExpenseCategoriesRoute", "ProductCategoriesRoute", "PaymentMethodsRoute", "CurrenciesRoute",
        "AreasRoute", "TaxesRoute"]
}
