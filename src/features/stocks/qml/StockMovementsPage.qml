import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Stocks
import Brixo.Theme

// The stock movements: read-only, filtered by the run-long filter of the application.
Item {
    id: root

    // Where a failed export of the table is said.
    property SnackbarHost snackbars: null
    required property var scope
    readonly property alias movements: movements

    StockMovementsModel {
        id: movements
        filter: root.scope.stockMovementsFilter
        repositories: root.scope.repositories
    }
    TableExporter {
        table: movements.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "movementsFilterBar"
            Layout.fillWidth: true
            filter: root.scope.stockMovementsFilter
            searchHint: L10n.t.sItemMotivoOId
            dropDowns: [{ field: "movementType", label: L10n.t.sTipo, allText: L10n.t.sTodosLosTipos,
                          choices: (L10n.t, FilterChoices.movementTypes()) }]
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: movements.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: movements.errorText !== ""
                title: L10n.t.sErrorAlCargarMovimientos
                message: movements.errorText
            }
            EmptyState {
                objectName: "movementsEmpty"
                anchors.fill: parent
                visible: movements.empty
                iconName: "swap_vert"
                title: L10n.t.sNoHayMovimientosRegistrados
                message: L10n.t.sLosAjustesYTransferenciasDeStockApareceranAqui
            }
            SortableDataTable {
                objectName: "movementsTable"
                snackbars: root.snackbars
                anchors.fill: parent
                anchors.margins: 12
                visible: !movements.loading && movements.errorText === "" && !movements.empty
                model: movements.table
                cellDelegate: Component {
                    Item {
                        id: cell
                        property string cellText
                        property int rowIndex
                        property int columnIndex
                        readonly property var info: columnIndex === 2 || columnIndex === 4
                                                    ? movements.rowInfo(rowIndex) : ({})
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
                            color: cell.columnIndex !== 4 ? BrixoTheme.onSurface
                                                          : (cell.info.positive ? BrixoTheme.tertiary : BrixoTheme.error)
                        }
                        MovementTypeBadge {
                            visible: cell.columnIndex === 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width)
                            movementType: cell.info.movementType || "in_"
                            label: cell.cellText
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
