pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Areas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The preparation areas: a header with the counts and one card per area, newest first, with its menu.
Item {
    id: root

    required property var repositories
    required property var commands
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    AreasListModel {
        id: areas
        repositories: root.repositories
        commands: root.commands
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: areas.loading
        visible: areas.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !areas.loading && areas.error !== ""
        title: L10n.t.sErrorAlCargarAreas
        message: areas.error
    }
    EmptyState {
        anchors.fill: parent
        visible: !areas.loading && areas.error === "" && areas.count === 0
        iconName: "place"
        title: L10n.t.sNoHayAreasRegistradas
        message: L10n.t.sCreaTuPrimeraAreaParaEmpezarAEnviar
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        visible: areas.count > 0

        RowLayout {
            spacing: 12
            Label {
                objectName: "areasCount"
                text: areas.countText
                font: BrixoTheme.titleMedium
            }
            Label {
                objectName: "activeCount"
                text: areas.activeCountText
                color: BrixoTheme.primary
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: areas
            delegate: AreaCard {
                width: ListView.view.width
                onTapped: detail.show(areas.areaAt(index))
                onEditRequested: editor.showEdit(areas.areaAt(index))
                onToggleRequested: areas.toggleActive(areaId)
                onDeleteRequested: {
                    confirmDelete.area = areas.areaAt(index)
                    confirmDelete.open()
                }
            }
        }
    }

    ResponsiveFloatingButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevaArea
        onClicked: editor.showNew()
    }

    AreaEditDialog {
        id: editor
        commands: root.commands
        onFailed: message => root.showError(message)
    }
    AreaDetailDialog {
        id: detail
        onEditRequested: area => editor.showEdit(area)
    }
    BinaryDialog {
        id: confirmDelete
        property var area: ({})
        objectName: "deleteAreaDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarArea
        message: L10n.t.sEliminarArg0LosProductosAsignadosAEstaArea(area.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: areas.deleteArea(area.id)
    }
}
