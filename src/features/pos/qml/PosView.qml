import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Barcode
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// The counter: the open carts as tabs, the catalogue and the shown cart, beside it from 600 wide and in a
// bottom sheet below. Scanned codes add their product to the shown cart.
FocusScope {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property PosServices services: scope.pos
    readonly property var cart: scope.cart
    readonly property var layout: services.layoutFor(width)
    readonly property var cartState: cart.state
    readonly property var activeCart: cartState.activeInstance
    readonly property alias paymentDialog: paymentDialog
    readonly property alias sheet: sheet

    function show(message, variant) {
        if (snackbars)
            snackbars.show(message, variant)
    }

    objectName: "posView"

    PosPaymentFlow {
        id: flow
        services: root.services
        onPaymentDialogRequested: total => paymentDialog.show(total)
        onPaymentDialogCloseRequested: paymentDialog.closeAfterPayment()
        onSucceeded: message => root.show(message, SnackbarHost.Success)
        onFailed: message => root.show(message, SnackbarHost.Error)
    }
    BarcodeScanHandler {
        id: scans
        service: root.scope.barcodeActions
        action: BarcodeScanHandler.Pos
        onSucceeded: message => root.show(message, SnackbarHost.Success)
        onFailed: message => root.show(message, SnackbarHost.Error)
    }
    BarcodeKeyboardListener {
        target: root
        onCodeScanned: code => scans.handle(code)
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.cart.loading
        running: visible
    }
    ErrorState {
        anchors.fill: parent
        visible: !root.cart.loading && !root.cart.hasData
        title: L10n.t.sErrorAlCargarElCarrito
        message: root.cart.error
    }

    ColumnLayout {
        anchors.fill: parent
        visible: root.cart.hasData
        spacing: 0

        CartTabsBar {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.preferredHeight: implicitHeight
            services: root.services
            instances: root.cartState.instances
            activeIndex: root.cartState.activeInstanceIndex
            snackbars: root.snackbars
        }
        // Placed by anchors: a row layout nested in this column kept the panel where it first stood when it
        // appeared with the page's width, over the product grid, where it took the grid's taps.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ProductsSearch {
                id: products
                objectName: "posProducts"
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                anchors.right: cartPanel.visible ? cartPanel.left : parent.right
                repositories: root.scope.repositories
                saveFiles: root.scope.saveFiles
                snackbars: root.snackbars
                tapHint: L10n.t.sTocaParaAgregarAlCarrito
                onProductTapped: row => root.services.addProduct(products.search, row)
                onScanRequested: searchScanner.openFresh()
            }
            CartPanel {
                id: cartPanel
                objectName: "posCartPanel"
                visible: root.layout.showsPanel
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: root.layout.panelWidth
                scope: root.scope
                onPayRequested: flow.pay()
                onPrintPreSaleRequested: flow.printPreSale()
            }
        }
    }

    Column {
        objectName: "posFloatingButtons"
        visible: root.layout.showsFloatingButtons && root.cart.hasData
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        spacing: 12

        ResponsiveFloatingButton {
            objectName: "pos_scan"
            iconName: "qr_code_scanner"
            parentWidth: 0
            onClicked: posScanner.openFresh()
        }
        ResponsiveFloatingButton {
            id: cartButton
            objectName: "pos_cart"
            iconName: "shopping_cart"
            parentWidth: 0
            onClicked: sheet.open()

            Rectangle {
                objectName: "posCartBadge"
                readonly property int lines: root.activeCart.lineCount
                visible: lines > 0
                anchors { right: parent.right; top: parent.top; margins: 4 }
                width: Math.max(20, badgeText.implicitWidth + 8)
                height: 20
                radius: 10
                color: BrixoTheme.error
                Label {
                    id: badgeText
                    objectName: "posCartBadgeText"
                    anchors.centerIn: parent
                    text: parent.lines
                    color: BrixoTheme.onError
                    font: BrixoTheme.labelSmall
                }
            }
        }
    }

    PosBottomSheet {
        id: sheet
        parent: Overlay.overlay
        MobileCartContent {
            objectName: "posSheetPanel"
            anchors.fill: parent
            scope: root.scope
            // The dialog opens over the screen, not over the sheet.
            onPayRequested: {
                sheet.close()
                flow.pay()
            }
            onPrintPreSaleRequested: flow.printPreSale()
            onCloseRequested: sheet.close()
        }
    }

    PaymentDialog {
        id: paymentDialog
        parent: Overlay.overlay
        currencySource: root.scope.currencies
        repositories: root.scope.repositories
        onConfirmed: payment => flow.confirm(payment)
    }
    // The screen's own scan button adds what it reads; the search's scan button only fills its field.
    BarcodeScannerDialog {
        id: posScanner
        objectName: "posScanner"
        parent: Overlay.overlay
        onCodeEntered: code => scans.handle(code)
    }
    BarcodeScannerDialog {
        id: searchScanner
        parent: Overlay.overlay
        onCodeEntered: code => products.applyCode(code)
    }
}
