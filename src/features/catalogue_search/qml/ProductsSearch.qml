import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.Export
import Brixo.L10n

// The product search of one screen: field, category navigator and grid. Its filters live as long as it.
Item {
    id: root

    property var repositories: null
    property SaveFileRequests saveFiles: null
    property SnackbarHost snackbars: null
    property bool showInactive: false
    property bool showExport: false
    property bool canEdit: false
    property bool allowDelete: false
    property string tapHint: ""
    readonly property alias search: search
    readonly property alias field: field
    readonly property bool sidePanel: CatalogueSearchLayout.usesSidePanel(width)

    signal productTapped(int row)
    signal editRequested(int row)
    signal deleteRequested(string productId)
    signal createRequested(string code)
    signal scanRequested()

    // A code from the scan dialog only filters.
    function applyCode(code) {
        if (code === "")
            return
        field.text = code
        search.query = code
    }

    ProductSearchModel {
        id: search
        repositories: root.repositories
        saveFiles: root.saveFiles
        showInactive: root.showInactive
        onExportFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }
    CategoryNavigatorModel {
        id: navigator
        repositories: root.repositories
        search: search
    }
    SaveFileDialog { requests: root.saveFiles }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        SearchField {
            id: field
            Layout.fillWidth: true
            label: L10n.t.sBuscarProducto
            search: search
            showExport: root.showExport
            showScan: true
            onScanRequested: root.scanRequested()
        }
        CategoryChipStrip {
            Layout.fillWidth: true
            Layout.preferredHeight: CatalogueSearchLayout.stripHeight
            visible: !root.sidePanel && !navigator.failed
            navigator: navigator
        }
        // Placed by anchors: a row layout nested in this column kept the side panel's room after the panel
        // gave way to the chip strip, leaving the grid one narrow column.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            CategorySidePanel {
                id: sidePanel
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: implicitWidth
                visible: root.sidePanel && !navigator.failed
                navigator: navigator
                search: search
            }
            CatalogueSearchResult {
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                anchors.left: sidePanel.visible ? sidePanel.right : parent.left
                anchors.leftMargin: sidePanel.visible ? 8 : 0
                search: search
                tapHint: root.tapHint
                canEdit: root.canEdit
                canDelete: root.allowDelete
                emptyText: L10n.t.sNoSeEncontraronProductos
                createLabel: "Crear producto"
                onTapped: row => root.productTapped(row)
                onEditRequested: row => root.editRequested(row)
                onDeleteRequested: row => root.deleteRequested(search.idAt(row))
                onCreateRequested: code => root.createRequested(code)
            }
        }
    }
}
