import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.Export
import Brixo.L10n

// The ingredient search of one screen: its own query, the grid, delete and export.
Item {
    id: root

    property var repositories: null
    property SaveFileRequests saveFiles: null
    property SnackbarHost snackbars: null
    property string tapHint: ""
    readonly property alias search: search
    readonly property alias field: field

    signal ingredientTapped(int row)
    signal editRequested(int row)
    signal deleteRequested(string ingredientId)
    signal createRequested(string code)

    IngredientSearchModel {
        id: search
        repositories: root.repositories
        saveFiles: root.saveFiles
        onExportFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }
    SaveFileDialog { requests: root.saveFiles }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        SearchField {
            id: field
            Layout.fillWidth: true
            label: L10n.t.sBuscarIngrediente
            clearTooltip: L10n.t.commonClearSearch
            search: search
        }
        CatalogueSearchResult {
            Layout.fillWidth: true
            Layout.fillHeight: true
            search: search
            tapHint: root.tapHint
            canEdit: true
            canDelete: true
            emptyText: L10n.t.sNoSeEncontraronIngredientes
            createLabel: "Crear ingrediente"
            onTapped: row => root.ingredientTapped(row)
            onEditRequested: row => root.editRequested(row)
            onDeleteRequested: row => root.deleteRequested(search.idAt(row))
            onCreateRequested: code => root.createRequested(code)
        }
    }
}
