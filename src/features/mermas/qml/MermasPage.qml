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

    function showDetail(row) {
        pendingRow = row
        detailDialog.showDetail(mermas.detail(row), mermas.canManage())
    }
    function edit(row) { formDialog.showForEdit(mermas, row) }
    function askDelete(row) { mermas.requestDelete(mermas.idAt(row)) }
    function runAction(action, row) {
        if (action === "view")
            showDetail(row)
        else if (action === "edit")
            edit(row)
        else if (action === "delete")
            askDelete(row)
    }
    property int pendingRow: -1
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
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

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

    Drawer {
        id: sheet
        objectName: "mermaActionsSheet"
        property int row: -1
        property var entries: []
        function openFor(row) {
            sheet.row = row
            entries = mermas.quickActions()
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
        objectName: "mermaContextMenu"
        property int row: -1
        property var entries: []
        function openFor(row, position) {
            menu.row = row
            entries = mermas.menuEntries()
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

    MermaDetailDialog {
        id: detailDialog
        onEditRequested: root.edit(root.pendingRow)
        onDeleteRequested: mermas.confirmationRequested(mermas.idAt(root.pendingRow))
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
