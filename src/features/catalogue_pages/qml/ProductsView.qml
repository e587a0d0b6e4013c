import QtQuick
import Brixo.Barcode
import Brixo.CatalogueSearch
import Brixo.L10n
import Brixo.Products

// The products screen: every product, inactive ones too, with details, editing, deletion and export; a
// scanned code opens its product's editor, or a new product's with the code.
CatalogueScreen {
    id: root

    property var saveFiles: null
    // The application's CatalogueEditing and CatalogueItemActions.
    property var editing: null
    property var itemActions: null
    readonly property alias editor: editor
    readonly property alias search: search

    objectName: "productsView"
    barcodeAction: BarcodeScanHandler.Products
    createLabel: L10n.t.sNuevoProducto
    createTag: "products_create"
    detailsTitle: L10n.t.sInformacionDelProducto
    detailsSubtitle: L10n.t.sResumenDelProductoEstadisticasYDetalles
    onProductScanned: (product, code) => product !== undefined ? editor.openEdit(product) : editor.openNew(code)
    onCreateRequested: editor.openNew("")

    ProductsSearch {
        id: search
        anchors.fill: parent
        repositories: root.repositories
        saveFiles: root.saveFiles
        snackbars: root.snackbars
        showInactive: true
        showExport: true
        canEdit: true
        allowDelete: true
        tapHint: L10n.t.sTocaParaVerInformacionDelProducto
        onProductTapped: row => root.showDetails(search.search, row)
        // The list's rows hold no pictures until shown: the editor reads the stored product.
        onEditRequested: row => editor.openStored(search.search.idAt(row))
        onDeleteRequested: productId => { if (root.itemActions) root.itemActions.deleteProduct(productId) }
        onCreateRequested: code => editor.openNew(code)
        onScanRequested: scanner.openFresh()
    }
    ProductEditorDialog {
        id: editor
        services: root.editing
        snackbars: root.snackbars
    }
    // The search's scan button only filters by the code.
    BarcodeScannerDialog {
        id: scanner
        onCodeEntered: code => search.applyCode(code)
    }
}
