import QtQuick
import Brixo.L10n
import Brixo.Shell

// The inventory module: six sections; its title is the same in every language.
ModuleView {
    objectName: "stocksView"
    title: "Inventario"
    spokenTitle: L10n.t.sInventario
    // Each section's icon, unselected and selected, and the module's own.
    icons: [["inventory_2", "inventory_2"], ["eco", "eco"], ["swap_vert", "swap_vert"],
        ["shopping_cart", "shopping_cart"], ["delete_sweep", "delete_sweep"], ["assignment_return", "assignment_return"]]
    moduleIcon: "warehouse"
    labels: [L10n.t.sProductos, L10n.t.productIngredients, L10n.t.sMovimientos, L10n.t.sCompras, L10n.t.sMermas,
        L10n.t.sDevoluciones]
    routes: ["ProductsRoute", "IngredientsRoute", "StockMovementsRoute", "PurchasesRoute", "MermasRoute",
        "ReturnsRoute"]
}
