pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Taxes
import Brixo.Theme

// The taxes by name: a header with the counts, one card per tax with its menu, and the create button.
Item {
    id: root

    required property var repositories
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    TaxesListModel {
        id: taxes
        repositories: root.repositories
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 64
        height: 64
        running: taxes.loading
        visible: taxes.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !taxes.loading && taxes.error !== ""
        title: L10n.t.sErrorAlCargarImpuestos
        message: taxes.error
    }
    EmptyState {
        objectName: "taxesEmpty"
        anchors.fill: parent
        visible: !taxes.loading && taxes.error === "" && taxes.count === 0
        iconName: "percent"
        title: L10n.t.sNoHayImpuestosConfigurados
        message: L10n.t.sAgregaTuPrimerImpuestoParaEmpezar
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        visible: taxes.count > 0

        RowLayout {
            spacing: 12
            Label {
                objectName: "taxesCount"
                text: taxes.countText
                font: BrixoTheme.titleMedium
            }
            Label {
                objectName: "activeTaxesCount"
                text: taxes.activeCountText
                color: BrixoTheme.primary
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            bottomMargin: 80
            model: taxes
            delegate: TaxCard {
                objectName: "taxCard"
                width: ListView.view.width
                onTapped: detail.show(taxes.taxAt(index))
                onEditRequested: editor.showEdit(taxes.taxAt(index))
                onToggleRequested: taxes.toggleActive(taxId)
                onDeleteRequested: {
                    confirmDelete.tax = taxes.taxAt(index)
                    confirmDelete.open()
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "taxes_create"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevoImpuesto
        onClicked: editor.showNew()
    }

    TaxEditDialog {
        id: editor
        repositories: root.repositories
        onFailed: message => root.showError(message)
    }
    TaxDetailDialog {
        id: detail
        onEditRequested: tax => editor.showEdit(tax)
    }
    BinaryDialog {
        id: confirmDelete
        property var tax: ({})
        objectName: "deleteTaxDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarImpuesto
        message: L10n.t.sEliminarArg0(tax.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: taxes.deleteTax(tax.id)
    }
}
