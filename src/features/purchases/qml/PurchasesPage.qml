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
    function runAction(action, row) {
        const id = purchases.idAt(row)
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
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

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
                  failed: root.scope.userList.error !== "" }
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
                onRowLongPressed: row => sheet.openFor(row)
                onRowSecondaryTapped: (row, position) => menu.openFor(row, position)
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

    Drawer {
        id: sheet
        objectName: "purchaseActionsSheet"
        property int row: -1
        property var entries: []
        function openFor(row) {
            sheet.row = row
            entries = purchases.quickActions()
            open()
        }
        edge: Qt.BottomEdge
        width: root.width
        height: sheetColumn.implicitHeight + 16
        parent: Overlay.overlay
        Column {
            id: sheetColumn
            width: parent.width
            topPadding: 8
            Repeater {
                model: sheet.entries
                delegate: ItemDelegate {
                    required property var modelData
                    width: sheetColumn.width
                    text: modelData.text
                    Accessible.name: text
                    palette.text: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
                    onClicked: {
                        const row = sheet.row
                        sheet.close()
                        root.runAction(modelData.action, row)
                    }
                }
            }
        }
    }

    Menu {
        id: menu
        objectName: "purchaseContextMenu"
        property int row: -1
        property var entries: []
        function openFor(row, position) {
            menu.row = row
            entries = purchases.menuEntries()
            const local = root.mapFromGlobal(position.x, position.y)
            popup(root, local.x, local.y)
        }
        Instantiator {
            model: menu.entries
            delegate: MenuItem {
                required property var modelData
                height: 48
                text: modelData.text
                palette.text: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
                onTriggered: root.runAction(modelData.action, menu.row)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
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
