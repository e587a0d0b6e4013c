import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Mermas
import Brixo.Theme

// The waste records: the run-long filter, the joined list, its detail and the role-gated edit and delete.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias mermas: mermas
    readonly property alias formDialog: formDialog
    readonly property alias detailDialog: detailDialog
    readonly property alias confirmation: confirmation
    readonly property alias sheet: sheet
    readonly property alias menu: menu

    // The table's gestures name a row; everything after them holds the record's id, as the live list may
    // change while a sheet, menu or dialog is open.
    function showDetail(row) { showDetailOf(mermas.idAt(row)) }
    function edit(row) { editOf(mermas.idAt(row)) }
    function runAction(action, row) { act(action, mermas.idAt(row)) }
    function showDetailOf(id) {
        detailId = id
        detailDialog.showDetail(mermas.detail(id), mermas.canManage())
    }
    function editOf(id) { formDialog.showForEdit(mermas, id) }
    function act(action, id) {
        if (action === "view")
            showDetailOf(id)
        else if (action === "edit")
            editOf(id)
        else if (action === "delete")
            mermas.requestDelete(id)
    }
    // The record the detail shows, and the one the confirmation deletes.
    property string detailId: ""
    property string pendingId: ""

    MermasModel {
        id: mermas
        filter: root.scope.mermasFilter
        repositories: root.scope.repositories
        services: root.scope.mermaServices
        onConfirmationRequested: id => {
            root.pendingId = id
            confirmation.open()
        }
        onSucceeded: message => {
            confirmation.close()
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }
    TableExporter {
        table: mermas.table
        saveFiles: root.scope.saveFiles || null
    }
    SaveFileDialog { requests: root.scope.saveFiles || null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "mermasFilterBar"
            Layout.fillWidth: true
            filter: root.scope.mermasFilter
            searchHint: L10n.t.sDescripcionRazonIdOItem
            dropDowns: [
                { field: "reason", label: L10n.t.sRazon, allText: L10n.t.sTodasLasRazones,
                  choices: (L10n.t, FilterChoices.mermaReasons()) },
                { field: "entityType", label: L10n.t.sTipo, allText: L10n.t.sTodosLosTipos,
                  choices: (L10n.t, FilterChoices.entityTypes()) }
            ]
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: mermas.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: mermas.errorText !== ""
                title: L10n.t.sErrorAlCargarMermas
                message: mermas.errorText
            }
            EmptyState {
                objectName: "mermasEmpty"
                anchors.fill: parent
                visible: mermas.empty
                iconName: "delete_sweep"
                title: L10n.t.sNoHayMermasRegistradas
                message: L10n.t.sRegistraLasPerdidasYDesperdiciosDeInventarioAqui
            }
            SortableDataTable {
                objectName: "mermasTable"
                snackbars: root.snackbars
                anchors.fill: parent
                anchors.margins: 12
                visible: !mermas.loading && mermas.errorText === "" && !mermas.empty
                model: mermas.table
                rowTapEnabled: true
                rowLongPressEnabled: true
                rowSecondaryTapEnabled: true
                onRowTapped: row => root.showDetail(row)
                onRowLongPressed: row => sheet.openFor(mermas.idAt(row), mermas.quickActions())
                onRowSecondaryTapped: (row, position) => menu.openFor(mermas.idAt(row), mermas.menuEntries(),
                                                                      root, position)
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
                            horizontalAlignment: cell.columnIndex === 5 ? Text.AlignRight : Text.AlignLeft
                            text: cell.cellText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.bodyMedium.family
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.bold: cell.columnIndex === 5
                            color: cell.columnIndex === 5 ? BrixoTheme.error : BrixoTheme.onSurface
                        }
                        Rectangle {
                            visible: cell.columnIndex === 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(parent.width, reasonText.implicitWidth + 16)
                            height: reasonText.implicitHeight + 8
                            radius: 8
                            color: Qt.alpha(BrixoTheme.errorContainer, 0.3)
                            border.width: 1
                            border.color: Qt.alpha(BrixoTheme.error, 0.3)
                            Text {
                                id: reasonText
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 16)
                                elide: Text.ElideRight
                                text: cell.cellText
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: BrixoTheme.onErrorContainer
                            }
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
        objectName: "mermas_create"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        iconName: "add"
        label: L10n.t.sNuevaMerma
        onClicked: formDialog.show()
    }

    RowActionsSheet {
        id: sheet
        objectName: "mermaActionsSheet"
        onChosen: (action, id) => root.act(action, id)
    }

    RowActionsMenu {
        id: menu
        objectName: "mermaContextMenu"
        onChosen: (action, id) => root.act(action, id)
    }

    MermaDetailDialog {
        id: detailDialog
        onEditRequested: root.editOf(root.detailId)
        onDeleteRequested: mermas.confirmationRequested(root.detailId)
    }

    MermaDeleteConfirmation {
        id: confirmation
        busy: mermas.deleting
        onConfirmed: mermas.confirmDelete(root.pendingId)
    }

    MermaFormDialog {
        id: formDialog
        parent: Overlay.overlay
        services: root.scope.mermaServices
        items: root.scope.stockItems
        snackbars: root.snackbars
    }
}
