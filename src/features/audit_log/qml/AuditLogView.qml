import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.AuditLog
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.Theme

// Who did what: the filter bar, then the counters and the table of the newest audit rows, live.
Item {
    id: root

    // Where a failed export of the table is said.
    property SnackbarHost snackbars: null
    required property AuditLogFilter filter
    required property var repositories
    property var users: null
    property var saveFiles: null
    readonly property alias log: log

    AuditLogModel {
        id: log
        filter: root.filter
        repositories: root.repositories
        users: root.users
    }
    TableExporter {
        table: log.table
        saveFiles: root.saveFiles
    }
    SaveFileDialog { requests: root.saveFiles }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AuditLogFilterBar {
            objectName: "auditFilterBar"
            Layout.fillWidth: true
            log: log
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "auditLoading"
                anchors.centerIn: parent
                visible: log.loading
                running: visible
            }
            ErrorState {
                objectName: "auditError"
                anchors.fill: parent
                visible: log.errorText !== ""
                title: L10n.t.sErrorAlCargarAuditoria
                message: log.errorText
            }
            EmptyState {
                objectName: "auditEmpty"
                anchors.centerIn: parent
                visible: log.empty
                iconName: "fact_check"
                title: L10n.t.sNoHayRegistrosDeAuditoria
                message: L10n.t.sLasAccionesDeLosUsuariosSeRegistraranAqui
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                visible: !log.loading && log.errorText === "" && !log.empty

                AuditLogKpiRow {
                    objectName: "auditKpis"
                    Layout.fillWidth: true
                    counts: log.counts
                }
                SortableDataTable {
                    objectName: "auditTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: log.table
                    cellDelegate: Component {
                        Item {
                            id: cell
                            property string cellText
                            property int rowIndex
                            property int columnIndex
                            implicitHeight: 40
                            Text {
                                visible: cell.columnIndex !== 1 && cell.columnIndex !== 2
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                text: cell.cellText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: BrixoTheme.bodyMedium
                                color: BrixoTheme.onSurface
                            }
                            CopyableId {
                                visible: cell.columnIndex === 1
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                identifier: cell.columnIndex === 1 ? cell.cellText : ""
                            }
                            AuditActionBadge {
                                visible: cell.columnIndex === 2
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.width)
                                action: cell.columnIndex === 2 ? log.actionAt(cell.rowIndex) : ""
                            }
                        }
                    }
                }
            }
        }
    }
}
