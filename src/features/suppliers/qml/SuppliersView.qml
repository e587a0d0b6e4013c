import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Suppliers

// The suppliers, newest first, searched by name: a row opens its details, its menu edits or deletes it.
Item {
    id: root

    required property var repositories
    property var search: null
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    objectName: "suppliersView"

    SuppliersListModel {
        id: suppliers
        repositories: root.repositories
        search: root.search
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    NameSearchList {
        anchors.fill: parent
        model: suppliers
        search: root.search
        hint: L10n.t.sBuscarProveedores
        errorTitle: L10n.t.sErrorAlCargarProveedores
        emptyIcon: "local_shipping"
        emptyTitle: L10n.t.sNoHayProveedoresRegistrados
        emptyMessage: L10n.t.sAgregaTuPrimerProveedorParaGestionarCompras
        emptyObjectName: "suppliersEmpty"
        onOpenRequested: row => details.show(suppliers.supplierAt(row))
        onEditRequested: row => editor.showEdit(suppliers.supplierAt(row))
        onDeleteRequested: row => confirmDelete.ask(suppliers.supplierAt(row))
    }

    ResponsiveFloatingButton {
        objectName: "suppliers_create"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "business"
        label: L10n.t.sNuevoProveedor
        onClicked: editor.showNew()
    }

    SupplierDetailsDialog {
        id: details
        rows: suppliers.detailRows(details.record)
        onEditRequested: supplier => editor.showEdit(supplier)
    }
    SupplierDialog {
        id: editor
        repositories: root.repositories
        onFailed: message => root.showError(message)
    }
    BinaryDialog {
        id: confirmDelete
        property var supplier: ({})
        function ask(shown) {
            supplier = shown
            open()
        }
        objectName: "deleteSupplierDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarProveedor
        message: L10n.t.sEliminarAName(supplier.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: suppliers.deleteSupplier(supplier.id)
    }
}
