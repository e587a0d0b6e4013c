import QtQuick
import Brixo.Barcode
import Brixo.CataloguePages
import Brixo.Components

// What the products and ingredients screens share: the barcode listener around the search, the details
// dialog of a tapped item, the create button and the error snackbars. The screen itself holds the focus
// the listener needs; typing into the search field takes the keys away until the focus leaves it.
Item {
    id: screen

    // The application's repositories, barcode actions and snackbars.
    property var repositories: null
    property var barcodeActions: null
    property SnackbarHost snackbars: null
    property int barcodeAction: BarcodeScanHandler.Products
    property string createLabel: ""
    property string createTag: ""
    property string detailsTitle: ""
    property string detailsSubtitle: ""
    default property alias content: body.data
    readonly property alias pageModel: pageModel

    // The editor of a scanned code: the stored item (a view model) or, for an unknown code, nothing and
    // the code to fill in.
    signal productScanned(var product, string code)
    signal ingredientScanned(var ingredient, string code)
    signal createRequested()

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }
    function showDetails(search, row) {
        if (pageModel.showDetails(search, row))
            details.open()
    }

    CataloguePageModel {
        id: pageModel
        repositories: screen.repositories
    }
    BarcodeKeyboardListener {
        target: screen
        onCodeScanned: code => scans.handle(code)
    }
    BarcodeScanHandler {
        id: scans
        service: screen.barcodeActions
        action: screen.barcodeAction
        onFailed: message => screen.showError(message)
        onProductEditorRequested: (product, code) => screen.productScanned(product, code)
        onIngredientEditorRequested: (ingredient, code) => screen.ingredientScanned(ingredient, code)
    }

    Item {
        id: body
        anchors.fill: parent
    }
    ResponsiveFloatingButton {
        objectName: screen.createTag
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: screen.createLabel
        onClicked: screen.createRequested()
    }
    CatalogueDetailsDialog {
        id: details
        objectName: "catalogueDetailsDialog"
        title: screen.detailsTitle
        subtitle: screen.detailsSubtitle
        details: pageModel.details
    }
}
