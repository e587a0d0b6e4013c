import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Customers
import Brixo.L10n

// The customers, newest first, searched by name: a row opens its details, its menu edits or deletes it.
Item {
    id: root

    required property var repositories
    property var search: null
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    objectName: "customersView"

    CustomersListModel {
        id: customers
        repositories: root.repositories
        search: root.search
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    NameSearchList {
        anchors.fill: parent
        model: customers
        search: root.search
        hint: L10n.t.sBuscarClientes
        clearTooltip: L10n.t.commonClearSearch
        errorTitle: L10n.t.sErrorAlCargarClientes
        emptyIcon: "groups"
        emptyTitle: L10n.t.sNoHayClientesRegistrados
        emptyMessage: L10n.t.sAgregaTuPrimerClienteParaEmpezar
        emptyObjectName: "customersEmpty"
        onOpenRequested: row => details.show(customers.customerAt(row))
        onEditRequested: row => editor.showEdit(customers.customerAt(row))
        onDeleteRequested: row => confirmDelete.ask(customers.customerAt(row))
    }

    ResponsiveFloatingButton {
        objectName: "customers_create"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "person_add"
        label: L10n.t.sNuevoCliente
        onClicked: editor.showNew()
    }

    CustomerDetailsDialog {
        id: details
        rows: customers.detailRows(details.record)
        onEditRequested: customer => editor.showEdit(customer)
    }
    CustomerDialog {
        id: editor
        repositories: root.repositories
        onFailed: message => root.showError(message)
    }
    BinaryDialog {
        id: confirmDelete
        property var customer: ({})
        function ask(shown) {
            customer = shown
            open()
        }
        objectName: "deleteCustomerDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarCliente
        message: L10n.t.sEliminarAName(customer.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: customers.deleteCustomer(customer.id)
    }
}
