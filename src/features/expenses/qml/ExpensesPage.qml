import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.Expenses
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Theme

// The expenses: the run-long filter, the key figures, the table, its detail and the role-gated edit and
// delete; whoever reaches the screen records new ones.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias expenses: expenses
    readonly property alias formDialog: formDialog
    readonly property alias detailDialog: detailDialog
    readonly property alias confirmation: confirmation
    readonly property alias sheet: sheet
    readonly property alias menu: menu

    property var pending: ({})

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }
    function showDetail(row) {
        pending = expenses.expenseAt(row)
        detailDialog.showDetail(pending, expenses.canChange())
    }
    function runAction(action, row) {
        pending = expenses.expenseAt(row)
        if (action === "view")
            detailDialog.showDetail(pending, expenses.canChange())
        else if (action === "edit")
            formDialog.showEdit(pending)
        else if (action === "delete")
            confirmation.open()
    }

    objectName: "expensesPage"

    ExpensesModel {
        id: expenses
        filter: root.scope.expensesFilter
        services: root.scope.expenseServices
        onSucceeded: confirmation.close()
        onFailed: message => root.showError(message)
    }
    TableExporter {
        table: expenses.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "expensesFilterBar"
            Layout.fillWidth: true
            filter: root.scope.expensesFilter
            searchHint: L10n.t.sDescripcionOCategoria
            searchClearable: false
            dropDowns: [
                { field: "category", label: L10n.t.sCategoria, allText: L10n.t.sTodasLasCategorias,
                  choices: (root.scope.expenseCategories.loaded,
                            FilterChoices.expenseCategories(root.scope.expenseCategories)),
                  failed: root.scope.expenseCategories.error !== "" },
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
                visible: expenses.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: expenses.errorText !== ""
                title: L10n.t.sErrorAlCargarGastos
                message: expenses.errorText
            }
            EmptyState {
                objectName: "expensesEmpty"
                anchors.fill: parent
                visible: expenses.empty
                iconName: "receipt"
                title: L10n.t.sNoHayGastosRegistrados
                message: L10n.t.sRegistraTusGastosOperacionalesAqui
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 12
                spacing: 12
                visible: !expenses.loading && expenses.errorText === "" && !expenses.empty

                ExpensesKpiRow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    model: expenses
                }
                SortableDataTable {
                    objectName: "expensesTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    model: expenses.table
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
                                visible: cell.columnIndex !== 1 && cell.columnIndex !== 2
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                horizontalAlignment: cell.columnIndex === 4 ? Text.AlignRight : Text.AlignLeft
                                text: cell.cellText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: BrixoTheme.bodyMedium.family
                                font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                                font.bold: cell.columnIndex === 4
                                color: cell.columnIndex === 4 ? BrixoTheme.error : BrixoTheme.onSurface
                            }
                            ExpenseCategoryBadge {
                                visible: cell.columnIndex === 2
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(parent.width, implicitWidth)
                                name: cell.columnIndex === 2 ? cell.cellText : ""
                                state: root.scope.expenseCategories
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
    }

    ResponsiveFloatingButton {
        objectName: "expenses_create"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        iconName: "add"
        label: L10n.t.sNuevoGasto
        onClicked: formDialog.showNew()
    }

    Drawer {
        id: sheet
        objectName: "expenseActionsSheet"
        property int row: -1
        property var entries: []
        function openFor(row) {
            sheet.row = row
            entries = expenses.quickActions()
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
        objectName: "expenseContextMenu"
        property int row: -1
        property var entries: []
        function openFor(row, position) {
            menu.row = row
            entries = expenses.menuEntries()
            if (entries.length === 0)
                return
            const local = root.mapFromGlobal(position.x, position.y)
            popup(root, local.x, local.y)
        }
        Instantiator {
            model: menu.entries
            delegate: MenuItem {
                required property var modelData
                text: modelData.text
                palette.text: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
                onTriggered: root.runAction(modelData.action, menu.row)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }

    ExpenseDetailDialog {
        id: detailDialog
        onEditRequested: formDialog.showEdit(root.pending)
        onDeleteRequested: confirmation.open()
    }

    BinaryDialog {
        id: confirmation
        objectName: "expenseDeleteConfirmation"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarGasto
        message: L10n.t.sEliminarEsteGasto
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: expenses.confirmDelete(root.pending.id ?? "")
    }

    ExpenseFormDialog {
        id: formDialog
        services: root.scope.expenseServices
        categoryCommands: root.scope.expenseCategoryCommands
        onFailed: message => root.showError(message)
    }
}
