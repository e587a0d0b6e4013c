import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Purchases
import Brixo.Theme

// The purchases: the run-long filter, the table, its detail and the role-gated edit and delete; whoever
// reaches the screen records new ones.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias purchases: purchases
    readonly property alias formDialog: formDialog
    readonly property alias detailDialog: detailDialog
    readonly property alias confirmation: confirmation
    readonly property alias sheet: sheet
    readonly property alias menu: menu

    // The purchase the confirmation deletes, and whether it came from the detail dialog.
    property string pendingId: ""
    property bool fromDetail: false

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }
    function showDetail(row) {
        detailDialog.showPurchase(purchases.idAt(row))
    }
    function runAction(action, row) { act(action, purchases.idAt(row)) }
    function act(action, id) {
        if (action === "view") {
            detailDialog.showPurchase(id)
        } else if (action === "edit") {
            formDialog.showEditOf(id)
        } else if (action === "delete") {
            root.fromDetail = false
            purchases.requestDelete(id)
        }
    }

    objectName: "purchasesPage"

    PurchasesModel {
        id: purchases
        filter: root.scope.purchasesFilter
        services: root.scope.purchaseServices
        onConfirmationRequested: id => {
            root.pendingId = id
            confirmation.open()
        }
        onSucceeded: message => {
            confirmation.close()
            if (root.fromDetail)
                detailDialog.close()
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => root.showError(message)
    }
    TableExporter {
        table: purchases.table
        saveFiles: root.scope.saveFiles || null
    }
    SaveFileDialog { requests: root.scope.saveFiles || null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "purchasesFilterBar"
            Layout.fillWidth: true
            filter: root.scope.purchasesFilter
            searchHint: L10n.t.sNotasOId
            dropDowns: [
                { field: "userId", label: L10n.t.sUsuario, allText: L10n.t.sTodosLosUsuarios,
                  choices: (root.scope.userList.loaded, FilterChoices.users(root.scope.userList)),
                  source: root.scope.userList }
            ]
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                width: 64
                height: 64
                visible: purchases.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: purchases.errorText !== ""
                title: L10n.t.sErrorAlCargarCompras
                message: purchases.errorText
            }
            EmptyState {
                objectName: "purchasesEmpty"
                anchors.fill: parent
                visible: purchases.empty
                iconName: "shopping_cart"
                title: L10n.t.sNoHayComprasRegistradas
                message: L10n.t.sCreaTuPrimeraCompraParaRegistrarIngresosDe
            }
            SortableDataTable {
                objectName: "purchasesTable"
                snackbars: root.snackbars
                anchors.fill: parent
                anchors.margins: 12
                visible: !purchases.loading && purchases.errorText === "" && !purchases.empty
                model: purchases.table
                rowTapEnabled: true
                rowLongPressEnabled: true
                rowSecondaryTapEnabled: true
                onRowTapped: row => root.showDetail(row)
                onRowLongPressed: row => sheet.openFor(purchases.idAt(row), purchases.quickActions())
                onRowSecondaryTapped: (row, position) => menu.openFor(purchases.idAt(row), purchases.menuEntries(), root,
                                                                      position)
                cellDelegate: Component {
                    Item {
                        id: cell
                        property string cellText
                        property int rowIndex
                        property int columnIndex
                        implicitHeight: 32
                        Text {
                            visible: cell.columnIndex !== 1
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: cell.columnIndex === 3 ? Text.AlignRight : Text.AlignLeft
                            text: cell.cellText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.bodyMedium.family
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.bold: cell.columnIndex === 3
                            color: cell.columnIndex === 3 ? BrixoTheme.error : BrixoTheme.onSurface
                        }
                        CopyableId {
                            visible: cell.columnIndex === 1
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            identifier: cell.columnIndex === 1 ? cell.cellText : ""
                        }
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "purchases_create"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        iconName: "add"
        label: L10n.t.sNuevaCompra
        onClicked: formDialog.showNew()
    }

    RowActionsSheet {
        id: sheet
        objectName: "purchaseActionsSheet"
        onChosen: (action, id) => root.act(action, id)
    }

    RowActionsMenu {
        id: menu
        objectName: "purchaseContextMenu"
        onChosen: (action, id) => root.act(action, id)
    }

    PurchaseDetailDialog {
        id: detailDialog
        services: root.scope.purchaseServices
        onEditRequested: formDialog.showEditFrom(detailDialog.detail)
        onDeleteRequested: id => {
            root.pendingId = id
            root.fromDetail = true
            confirmation.open()
        }
    }

    BinaryDialog {
        id: confirmation
        objectName: "purchaseDeleteConfirmation"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarCompra
        message: L10n.t.sEliminarEstaCompraElStockDeLosIngredientes
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: purchases.confirmDelete(root.pendingId)
    }

    PurchaseFormDialog {
        id: formDialog
        services: root.scope.purchaseServices
        snackbars: root.snackbars
    }
}
