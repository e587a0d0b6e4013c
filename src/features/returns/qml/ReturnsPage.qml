import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Returns
import Brixo.Theme

// The customer returns: the run-long filter, six key figures, the table, the detail, the way to a return's
// sale and the role-gated delete; whoever reaches the screen records new ones.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias returns: returns
    readonly property alias detailDialog: detailDialog
    readonly property alias confirmation: confirmation
    readonly property alias returnDialog: returnDialog
    readonly property alias sheet: sheet
    readonly property alias menu: menu

    property string pendingId: ""

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }
    function showDetail(row) {
        detailDialog.showDetail(returns.detail(row), returns.canDelete())
    }
    function runAction(action, row) {
        if (action === "view")
            showDetail(row)
        else if (action === "delete")
            returns.requestDelete(returns.detail(row).id ?? "")
    }

    objectName: "returnsPage"

    ReturnsModel {
        id: returns
        filter: root.scope.returnsFilter
        services: root.scope.returnServices
        onConfirmationRequested: id => {
            root.pendingId = id
            confirmation.open()
        }
        onSucceeded: message => {
            confirmation.close()
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => root.showError(message)
        onTransactionFound: item => {
            if (root.scope.transactionDetailRequests)
                root.scope.transactionDetailRequests.show(item)
        }
    }
    TableExporter {
        table: returns.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "returnsFilterBar"
            Layout.fillWidth: true
            filter: root.scope.returnsFilter
            searchHint: L10n.t.sVentaNotasOId
            dropDowns: [
                { field: "reason", label: L10n.t.sMotivo, allText: L10n.t.sTodosLosMotivos,
                  choices: (L10n.t, FilterChoices.returnReasons()) },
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
                visible: returns.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: returns.errorText !== ""
                title: L10n.t.sErrorAlCargarDevoluciones
                message: returns.errorText
            }
            EmptyState {
                objectName: "returnsEmpty"
                anchors.fill: parent
                visible: returns.empty
                iconName: "assignment_return"
                title: L10n.t.sNoHayDevolucionesRegistradas
                message: L10n.t.sLasDevolucionesDeVentasApareceranAqui
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 12
                spacing: 12
                visible: !returns.loading && returns.errorText === "" && !returns.empty

                ReturnsKpiRow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    model: returns
                }
                SortableDataTable {
                    objectName: "returnsTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    model: returns.table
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
                            // The reason column holds the stored name: its cell says the badge's word.
                            readonly property string spokenText: columnIndex === 3
                                                                 ? ReturnReasonStyle.label(cellText) : ""
                            implicitHeight: 32
                            Text {
                                visible: cell.columnIndex === 0 || cell.columnIndex === 4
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
                            RowLayout {
                                visible: cell.columnIndex === 1 || cell.columnIndex === 2
                                anchors.fill: parent
                                spacing: 4
                                CopyableId {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 0
                                    identifier: cell.columnIndex === 1 || cell.columnIndex === 2 ? cell.cellText : ""
                                }
                                ToolButton {
                                    objectName: "returnRowTransaction"
                                    visible: cell.columnIndex === 2
                                    implicitWidth: 28
                                    implicitHeight: 28
                                    ToolTip.visible: hovered
                                    ToolTip.text: L10n.t.sVerTransaccion
                                    Accessible.name: ToolTip.text
                                    contentItem: NamedIcon { name: "open_in_new"; size: 16
                                                             horizontalAlignment: Text.AlignHCenter
                                                             verticalAlignment: Text.AlignVCenter }
                                    onClicked: returns.openTransaction(cell.cellText)
                                }
                            }
                            ReturnReasonBadge {
                                visible: cell.columnIndex === 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(parent.width, implicitWidth)
                                reason: cell.columnIndex === 3 ? cell.cellText : "other"
                            }
                        }
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "returns_create"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        iconName: "add"
        label: L10n.t.sNuevaDevolucion
        onClicked: returnDialog.show(undefined)
    }

    Drawer {
        id: sheet
        objectName: "returnActionsSheet"
        property int row: -1
        property var entries: []
        function openFor(row) {
            sheet.row = row
            entries = returns.quickActions()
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
        objectName: "returnContextMenu"
        property int row: -1
        property var entries: []
        function openFor(row, position) {
            menu.row = row
            entries = returns.menuEntries()
            const local = root.mapFromGlobal(position.x, position.y)
            popup(root, local.x, local.y)
        }
        Instantiator {
            model: menu.entries
            delegate: MenuItem {
                required property var modelData
                height: 48
                text: modelData.text
                palette.text: BrixoTheme.error
                onTriggered: root.runAction(modelData.action, menu.row)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }

    ReturnDetailDialog {
        id: detailDialog
        onDeleteRequested: id => {
            root.pendingId = id
            confirmation.open()
        }
        onTransactionRequested: saleId => returns.openTransaction(saleId)
    }

    BinaryDialog {
        id: confirmation
        objectName: "returnDeleteConfirmation"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarDevolucion
        message: L10n.t.sEliminarEstaDevolucionElStockYLosContadores
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: returns.confirmDelete(root.pendingId)
    }

    ReturnDialog {
        id: returnDialog
        services: root.scope.returnServices
        snackbars: root.snackbars
    }
}
