import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.WorkingTurnsHistory

// Every working turn with its opener, start, end, duration, status and sales, filtered by the bar above.
Item {
    id: root

    required property var repositories
    property SnackbarHost snackbars: null
    readonly property alias history: history

    WorkingTurnsFilters { id: filters }
    WorkingTurnsHistoryModel {
        id: history
        repositories: root.repositories
        filters: filters
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        WorkingTurnsHistoryFilterBar {
            Layout.fillWidth: true
            filters: filters
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: history.loading
                visible: history.loading
            }
            ErrorState {
                anchors.fill: parent
                visible: !history.loading && history.error !== ""
                title: L10n.t.sErrorAlCargarTurnos
                message: history.error
            }
            EmptyInfo {
                anchors.centerIn: parent
                visible: !history.loading && history.error === "" && history.count === 0
                iconName: "history"
                text: L10n.t.sNoSeEncontraronTurnos
            }
            SortableDataTable {
                objectName: "turnsTable"
                anchors.fill: parent
                visible: history.count > 0
                model: history
                snackbars: root.snackbars
                cellDelegate: Component {
                    Item {
                        property string cellText
                        property int rowIndex
                        property int columnIndex
                        readonly property string spokenText: columnIndex === 4 ? badge.Accessible.name : ""
                        implicitHeight: columnIndex === 4 ? badge.implicitHeight : plain.implicitHeight
                        Text {
                            id: plain
                            anchors.fill: parent
                            visible: parent.columnIndex !== 4
                            text: parent.cellText
                            elide: Text.ElideRight
                            horizontalAlignment: parent.columnIndex === 5 ? Text.AlignRight : Text.AlignLeft
                            font.family: BrixoTheme.fontFamily
                            font.weight: parent.columnIndex === 5 ? Font.Bold : Font.Normal
                            color: BrixoTheme.onSurface
                        }
                        WorkingTurnStatusBadge {
                            id: badge
                            visible: parent.columnIndex === 4
                            isOpen: history.isOpenAt(parent.rowIndex)
                        }
                    }
                }
            }
        }
    }
}
