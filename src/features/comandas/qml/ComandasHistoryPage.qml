import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.Theme

// The comanda history: its filter lives and ends with the page.
Item {
    id: root

    // Where a failed export of the table is said.
    property SnackbarHost snackbars: null
    // The application facade: repositories, area commands and the save-file chooser of the exports.
    required property var scope
    readonly property alias history: history

    ComandasHistoryFilter { id: filter }
    ComandasHistoryModel {
        id: history
        filter: filter
        repositories: root.scope.repositories
        areaCommands: root.scope.areaCommands
    }
    TableExporter {
        table: history.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ComandasHistoryFilterBar {
            objectName: "historyFilterBar"
            Layout.fillWidth: true
            history: history
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: history.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: history.errorText !== ""
                title: L10n.t.sErrorAlCargarComandas
                message: history.errorText
            }
            EmptyInfo {
                anchors.centerIn: parent
                visible: history.empty
                iconName: "receipt_long"
                text: L10n.t.sNoSeEncontraronComandas
            }
            SortableDataTable {
                objectName: "historyTable"
                snackbars: root.snackbars
                anchors.fill: parent
                anchors.margins: 12
                visible: !history.loading && history.errorText === "" && !history.empty
                model: history.table
                rowTapEnabled: true
                onRowTapped: row => detailDialog.show(history.detail(row))
                cellDelegate: Component {
                    Item {
                        id: cell
                        property string cellText
                        property int rowIndex
                        property int columnIndex
                        readonly property var info: columnIndex === 4 || columnIndex === 7
                                                    ? history.rowInfo(rowIndex) : ({})
                        implicitHeight: 40
                        Text {
                            visible: cell.columnIndex !== 4 && !(cell.columnIndex === 7 && cell.cellText !== "-")
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: cell.columnIndex === 0 ? Text.AlignRight : Text.AlignLeft
                            text: cell.cellText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.bodyMedium.family
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.bold: cell.columnIndex === 0
                            color: BrixoTheme.onSurface
                        }
                        ComandaStatusBadge {
                            objectName: "historyStatusBadge"
                            visible: cell.columnIndex === 4
                            width: Math.min(implicitWidth, parent.width)
                            anchors.verticalCenter: parent.verticalCenter
                            label: cell.info.statusLabel || ""
                            statusColor: cell.info.statusColor || "grey"
                        }
                        CopyableId {
                            visible: cell.columnIndex === 7 && cell.cellText !== "-"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            identifier: cell.columnIndex === 7 ? cell.cellText : ""
                        }
                    }
                }
            }
        }
    }

    ComandaHistoryDetailDialog {
        id: detailDialog
        objectName: "historyDetail"
        parent: Overlay.overlay
    }
}
