import QtQuick
import Brixo.Components

// The products tab of the inventory module, over the application's services.
ProductsView {
    required property var scope

    repositories: scope.repositories
    saveFiles: scope.saveFiles
    editing: scope.catalogueEditing
    itemActions: scope.catalogueItemActions
    barcodeActions: scope.barcodeActions
}
