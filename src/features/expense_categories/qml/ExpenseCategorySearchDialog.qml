import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.L10n

// "Seleccionar Categoría": the category search; a choice is handed on and closes the dialog.
DialogFrame {
    id: root

    property var state: null

    signal chosen(var category)

    objectName: "expenseCategorySearchDialog"
    parent: Overlay.overlay
    title: L10n.t.sSeleccionarCategoria
    subtitle: L10n.t.sBuscaYSeleccionaLaCategoriaDelGasto
    onAboutToShow: search.clear()

    ExpenseCategorySearch {
        id: search
        width: parent ? parent.width : 0
        height: 400
        state: root.state
        onSelected: category => {
            root.chosen(category)
            root.close()
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        }
    ]
}
