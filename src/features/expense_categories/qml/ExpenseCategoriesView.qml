pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.L10n
import Brixo.Theme

// The expense categories by name: the count line, one row per category and the create button. Nobody's
// role is checked beyond the route's.
Item {
    id: root

    required property var state
    required property var commands
    property SnackbarHost snackbars: null
    readonly property alias editor: editor
    readonly property alias confirmation: confirmDelete

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    objectName: "expenseCategoriesView"

    ExpenseCategoriesModel {
        id: categories
        state: root.state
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
        objectName: "expenseCategoriesEmpty"
        anchors.fill: parent
        visible: !categories.loading && categories.error === "" && categories.count === 0
        iconName: "sell"
        title: L10n.t.sNoHayCategoriasRegistradas
        message: L10n.t.sCreaCategoriasParaClasificarTusGastos
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        visible: categories.count > 0

        Label {
            objectName: "expenseCategoriesCount"
            Layout.fillWidth: true
            text: categories.countText
            font: BrixoTheme.labelSmall
            color: BrixoTheme.onSurfaceVariant
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: categories
            bottomMargin: 80
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string categoryId
                required property string name
                required property double iconCode
                required property color categoryColor
                Accessible.name: name
                width: ListView.view.width
                padding: 8
                background: Rectangle {
                    color: row.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.04) : "transparent"
                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: BrixoTheme.outlineVariant
                    }
                }
                contentItem: RowLayout {
                    spacing: 16
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Qt.alpha(row.categoryColor, 0.15)
                        BrixoIcon { anchors.centerIn: parent; code: row.iconCode; size: 20; color: row.categoryColor }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                        color: BrixoTheme.onSurface
                    }
                    ToolButton {
                        objectName: "editExpenseCategory"
                        ToolTip.visible: hovered
                        ToolTip.text: L10n.t.commonEdit
                        Accessible.name: ToolTip.text
                        onClicked: editor.showEdit(categories.categoryAt(row.index))
                        contentItem: NamedIcon { name: "edit"; size: 20; color: BrixoTheme.primary }
                    }
                    ToolButton {
                        objectName: "deleteExpenseCategory"
                        ToolTip.visible: hovered
                        ToolTip.text: L10n.t.commonDelete
                        Accessible.name: ToolTip.text
                        onClicked: {
                            confirmDelete.category = categories.categoryAt(row.index)
                            confirmDelete.open()
                        }
                        contentItem: NamedIcon { name: "delete_outline"; size: 20; color: BrixoTheme.error }
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "expense_categories_create"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevaCategoria
        onClicked: editor.showNew()
    }

    ExpenseCategoryDialog {
        id: editor
        commands: root.commands
        onFailed: message => root.showError(message)
    }
    BinaryDialog {
        id: confirmDelete
        property var category: ({})
        objectName: "deleteExpenseCategoryDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarCategoria
        message: L10n.t.sEliminarCategoriaArg0LosGastos(category.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: if (!categories.deleting) categories.deleteCategory(category.id)
    }
}
