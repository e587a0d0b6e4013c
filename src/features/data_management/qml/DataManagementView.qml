import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.DataManagement
import Brixo.Theme

// The four section cards of exportable data sets: one column below 1024 px, from there two columns with
// the sections alternating (Inventario and Comandas left, Reportes and Gestión right).
Item {
    id: root

    property var repositories: null
    property var exports: null
    property SnackbarHost snackbars: null
    readonly property alias model: dataModel
    readonly property bool wide: width >= 1024

    DataManagementModel {
        id: dataModel
        objectName: "dataManagementModel"
        repositories: root.repositories
        exports: root.exports
        onFormatRequested: (tile, message) => formatDialog.ask(tile, message)
        onExported: (tile, message) => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Success) }
        onExportFailed: (tile, message) => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    Component {
        id: sectionCard
        DataSectionCard {
            required property int modelData
            Layout.fillWidth: true
            objectName: "dataSection" + modelData
            section: dataModel.sections[modelData]
            statuses: dataModel.states
            onRetry: tile => dataModel.retry(tile)
            onExportRequested: tile => dataModel.requestExport(tile)
        }
    }

    Flickable {
        id: scroll
        objectName: "dataManagementScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        RowLayout {
            id: columns
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 16

            ColumnLayout {
                objectName: "leftColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16
                Repeater {
                    model: root.wide ? [0, 2] : [0, 1, 2, 3]
                    delegate: sectionCard
                }
            }
            ColumnLayout {
                objectName: "rightColumn"
                visible: root.wide
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16
                Repeater {
                    model: root.wide ? [1, 3] : []
                    delegate: sectionCard
                }
            }
        }
    }

    ExportFormatDialog {
        id: formatDialog
        objectName: "exportFormatDialog"
        parent: Overlay.overlay
        onFormatChosen: (tile, format) => dataModel.exportAs(tile, format)
    }
}
