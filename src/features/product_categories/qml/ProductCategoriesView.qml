pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.ProductCategories
import Brixo.Theme

// The product categories by name: the count line, one row per category and the create button.
Item {
    id: root

    required property var commands
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    ProductCategoriesListModel {
        id: categories
        commands: root.commands
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 64
        height: 64
        running: categories.loading
        visible: categories.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !categories.loading && categories.error !== ""
        title: L10n.t.sErrorAlCargarCategorias
        message: categories.error
    }
    EmptyState {
        objectName: "categoriesEmpty"
        anchors.fill: parent
        visible: !categories.loading && categories.error === "" && categories.count === 0
        iconName: "sell"
        title: L10n.t.sNoHayCategoriasRegistradas
        message: L10n.t.sCreaCategoriasParaClasificarTusProductosYFiltrarlos
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        visible: categories.count > 0

        Label {
            objectName: "categoriesCount"
            Layout.fillWidth: true
            text: categories.countText
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: categories
            bottomMargin: 80
            delegate: ProductCategoryRow {
                width: ListView.view.width
                onEditRequested: editor.showEdit(categories.categoryAt(index))
                onDeleteRequested: {
                    confirmDelete.category = categories.categoryAt(index)
                    confirmDelete.open()
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "product_categories_create"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevaCategoria
        onClicked: editor.showNew()
    }

    ProductCategoryDialog {
        id: editor
        commands: root.commands
        onFailed: message => root.showError(message)
    }
    BinaryDialog {
        id: confirmDelete
        property var category: ({})
        objectName: "deleteCategoryDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarCategoria
        message: L10n.t.sEliminarCategoriaArg0LosProductos(category.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: categories.deleteCategory(category.id)
    }
}
