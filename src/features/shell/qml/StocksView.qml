import QtQuick
import Brixo.L10n
import Brixo.Shell

// The inventory module: six sections; its title is the same in every language.
ModuleView {
    objectName: "stocksView"
    title: "Inventario"
    labels: [L10n.t.sProductos, L10n.t.productIngredients, L10n.t.sMovimientos, L10n.t.sCompras, L10n.t.sMermas,
        L10n.t.sDevoluciones]
    routes: ["ProductsRoute", "IngredientsRoute", "StockMovementsRoute", "PurchasesRoute", "MermasRoute",
        "ReturnsRoute"]
}
