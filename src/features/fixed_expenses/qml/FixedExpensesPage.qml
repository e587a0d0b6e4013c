import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.Export
import Brixo.FixedExpenses
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Theme

// The fixed expenses: the run-long filter, the key figures, the table, the form, the pause or resume and
// the delete; every user who reaches the screen may do all of it.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias fixedExpenses: fixedExpenses
    readonly property alias formDialog: formDialog
    readonly property alias confirmation: confirmation
    readonly property alias sheet: sheet
    readonly property alias menu: menu

    property var pending: ({})

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }
    function runAction(action, row) {
        pending = fixedExpenses.fixedExpenseAt(row)
        if (action === "view" || action === "edit")
            formDialog.showEdit(pending)
        else if (action === "toggle")
            fixedExpenses.setActive(pending.id, !pending.active)
        else if (action === "delete")
            confirmation.open()
    }

    objectName: "fixedExpensesPage"

    FixedExpensesModel {
        id: fixedExpenses
        filter: root.scope.fixedExpensesFilter
        services: root.scope.fixedExpenseServices
        onSucceeded: confirmation.close()
        onFailed: message => root.showError(message)
    }
    TableExporter {
        table: fixedExpenses.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "fixedExpensesFilterBar"
            Layout.fillWidth: true
            filter: root.scope.fixedExpensesFilter
            showDates: false
            searchHint: L10n.t.sDescripcionOCategoria
            searchClearable: false
            dropDowns: [
                { field: "category", label: L10n.t.sCategoria, allText: L10n.t.sTodasLasCategorias,
                  choices: (root.scope.expenseCategories.loaded,
                            FilterChoices.expenseCategories(root.scope.expenseCategories)),
                  failed: root.scope.expenseCategories.error !== "" },
                { field: "active", label: L10n.t.productStatus, allText: L10n.t.sTodos,
                  choices: FilterChoices.fixedExpenseStatus() }
            ]
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                width: 64
                height: 64
                visible: fixedExpenses.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: fixedExpenses.errorText !== ""
                title: L10n.t.sErrorAlCargarGastosFijos
                message: fixedExpenses.errorText
            }
            EmptyState {
                objectName: "fixedExpensesEmpty"
                anchors.fill: parent
                visible: fixedExpenses.empty
                iconName: "event_repeat"
                title: L10n.t.sNoHayGastosFijosRegistrados
                message: L10n.t.sRegistraTusGastosRecurrentesAlquilerServiciosEtcAqui
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 12
                spacing: 12
                visible: !fixedExpenses.loading && fixedExpenses.errorText === "" && !fixedExpenses.empty

                FixedExpensesKpiRow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    model: fixedExpenses
                }
                SortableDataTable {
                    objectName: "fixedExpensesTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    model: fixedExpenses.table
                    rowTapEnabled: true
                    rowLongPressEnabled: true
                    rowSecondaryTapEnabled: true
                    onRowTapped: row => root.runAction("edit", row)
                    onRowLongPressed: row => sheet.openFor(row)
                    onRowSecondaryTapped: (row, position) => menu.openFor(row, position)
                    cellDelegate: Component {
                        Item {
                            id: cell
                            property string cellText
                            property int rowIndex
                            property int columnIndex
                            readonly property bool active: cellText === "1"
                            implicitHeight: 32
                            Text {
                                visible: cell.columnIndex === 0 || cell.columnIndex === 2 || cell.columnIndex === 4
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
                                visible: cell.columnIndex === 1
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(parent.width, implicitWidth)
                                name: cell.columnIndex === 1 ? cell.cellText : ""
                                state: root.scope.expenseCategories
                            }
                            FrequencyBadge {
                                visible: cell.columnIndex === 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(parent.width, implicitWidth)
                                label: cell.columnIndex === 3 ? fixedExpenses.frequencyLabel(cell.cellText) : ""
                                tint: cell.columnIndex === 3 ? fixedExpenses.frequencyColor(cell.cellText)
                                                             : BrixoTheme.primary
                            }
                            Row {
                                visible: cell.columnIndex === 5
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                NamedIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: cell.active ? "check_circle" : "pause_circle"
                                    filled: true
                                    size: 18
                                    color: cell.active ? BrixoTheme.primary : BrixoTheme.outline
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: cell.active ? "Activo" : "Pausado"
                                    font.family: BrixoTheme.labelMedium.family
                                    font.pixelSize: BrixoTheme.labelMedium.pixelSize
                                    font.weight: Font.DemiBold
                                    color: cell.active ? BrixoTheme.primary : BrixoTheme.outline
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "fixed_expenses_create"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        iconName: "add"
        label: L10n.t.sNuevoGastoFijo
        onClicked: formDialog.showNew()
    }

    Drawer {
        id: sheet
        objectName: "fixedExpenseActionsSheet"
        property int row: -1
        property bool rowActive: true
        function openFor(row) {
            sheet.row = row
            rowActive = fixedExpenses.fixedExpenseAt(row).active === true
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
                model: [
                    { action: "view", text: L10n.t.sVerDetalle, icon: "visibility", tint: BrixoTheme.onSurface },
                    { action: "edit", text: L10n.t.commonEdit, icon: "edit", tint: BrixoTheme.onSurface },
                    { action: "toggle", text: sheet.rowActive ? "Pausar" : "Activar",
                      spoken: sheet.rowActive ? L10n.t.commonPause : L10n.t.commonActivate,
                      icon: sheet.rowActive ? "pause" : "play_circle",
                      tint: sheet.rowActive ? BrixoTheme.outline : BrixoTheme.primary },
                    { action: "delete", text: L10n.t.commonDelete, icon: "delete_outline", tint: BrixoTheme.error }
                ]
                delegate: ItemDelegate {
                    required property var modelData
                    width: sheetColumn.width
                    text: modelData.text
                    Accessible.name: modelData.spoken ?? text
                    palette.text: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
                    icon.width: 0
                    leftPadding: 56
                    NamedIcon {
                        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                        name: modelData.icon
                        size: 24
                        color: modelData.tint
                    }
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
        objectName: "fixedExpenseContextMenu"
        property int row: -1
        property bool rowActive: true
        function openFor(row, position) {
            menu.row = row
            rowActive = fixedExpenses.fixedExpenseAt(row).active === true
            const local = root.mapFromGlobal(position.x, position.y)
            popup(root, local.x, local.y)
        }
        MenuItem {
            Accessible.name: text
            height: 48
            text: L10n.t.commonEdit
            onTriggered: root.runAction("edit", menu.row)
        }
        MenuItem {
            Accessible.name: menu.rowActive ? L10n.t.commonPause : L10n.t.commonActivate
            height: 48
            text: menu.rowActive ? "Pausar" : "Activar"
            onTriggered: root.runAction("toggle", menu.row)
        }
        MenuItem {
            Accessible.name: text
            height: 48
            text: L10n.t.commonDelete
            palette.text: BrixoTheme.error
            onTriggered: root.runAction("delete", menu.row)
        }
    }

    BinaryDialog {
        id: confirmation
        objectName: "fixedExpenseDeleteConfirmation"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarGastoFijo
        message: root.pending.deleteQuestion ?? ""
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: fixedExpenses.confirmDelete(root.pending.id ?? "")
    }

    FixedExpenseFormDialog {
        id: formDialog
        services: root.scope.fixedExpenseServices
        categoryCommands: root.scope.expenseCategoryCommands
        onFailed: message => root.showError(message)
    }
}
