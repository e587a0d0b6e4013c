import QtQuick
import Brixo.Barcode
import Brixo.CatalogueSearch
import Brixo.Ingredients
import Brixo.L10n

// The ingredients screen: every ingredient with details, editing, deletion and export; a scanned code
// opens its ingredient's editor, or a new ingredient's with the code.
CatalogueScreen {
    id: root

    property var saveFiles: null
    // The application's CatalogueEditing and CatalogueItemActions.
    property var editing: null
    property var itemActions: null
    readonly property alias editor: editor
    readonly property alias search: search

    objectName: "ingredientsView"
    barcodeAction: BarcodeScanHandler.Ingredients
    createLabel: L10n.t.sNuevoIngrediente
    createTag: "ingredients_create"
    detailsTitle: L10n.t.sInformacionDelIngrediente
    detailsSubtitle: L10n.t.sResumenDelIngredienteEstadisticasYDetalles
    onIngredientScanned: (ingredient, code) => ingredient !== undefined ? editor.openEdit(ingredient)
                                                                          : editor.openNew(code)
    onCreateRequested: editor.openNew("")

    IngredientsSearch {
        id: search
        anchors.fill: parent
        repositories: root.repositories
        saveFiles: root.saveFiles
        snackbars: root.snackbars
        tapHint: L10n.t.sTocaParaVerInformacionDelIngrediente
        onIngredientTapped: row => root.showDetails(search.search, row)
        onEditRequested: row => editor.openEdit(root.pageModel.itemAt(search.search, row))
        onDeleteRequested: ingredientId => { if (root.itemActions) root.itemActions.deleteIngredient(ingredientId) }
        onCreateRequested: code => editor.openNew(code)
    }
    IngredientEditorDialog {
        id: editor
        services: root.editing
        snackbars: root.snackbars
    }
}
