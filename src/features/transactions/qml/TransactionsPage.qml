import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Theme
import Brixo.Transactions

// The paid sales: a filter of the screen's own (each visit starts afresh), the summary's key figures, the
// ten-column table, the detail, the ticket reprint and the start of a return.
Item {
    id: root

    required property var scope
    property SnackbarHost snackbars: null
    readonly property alias transactions: transactions
    readonly property alias filter: filter
    readonly property alias detailDialog: detailDialog

    objectName: "transactionsPage"

    TransactionsFilter { id: filter }
    TransactionsModel {
        id: transactions
        filter: filter
        services: root.scope.transactionServices
        onFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }
    TableExporter {
        table: transactions.table
        saveFiles: root.scope.saveFiles ?? null
    }
    SaveFileDialog { requests: root.scope.saveFiles ?? null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListFilterBar {
            objectName: "transactionsFilterBar"
            Layout.fillWidth: true
            filter: filter
            searchHint: L10n.t.sVentaReferenciaUsuarioOId
            dropDowns: [
                { field: "paymentMethod", label: L10n.t.sPago, allText: L10n.t.sTodosLosMetodos,
                  choices: transactions.methodChoices },
                { field: "currencyId", label: L10n.t.sMoneda, allText: L10n.t.sTodasLasMonedas,
                  choices: transactions.currencyChoices },
                { field: "userId", label: L10n.t.sUsuario, allText: L10n.t.sTodosLosUsuarios,
                  choices: (root.scope.userList.loaded, FilterChoices.users(root.scope.userList)),
                  failed: root.scope.userList.error !== "" }
            ]
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                width: 64
                height: 64
                visible: transactions.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: transactions.errorText !== ""
                title: L10n.t.sErrorAlCargarTransacciones
                message: transactions.errorText
            }
            EmptyState {
                objectName: "transactionsEmpty"
                anchors.fill: parent
                visible: transactions.empty
                iconName: "history"
                title: L10n.t.sNoHayTransacciones
                message: L10n.t.sLasVentasRegistradasApareceranAqui
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 12
                spacing: 12
                visible: !transactions.loading && transactions.errorText === "" && !transactions.empty

                Item {
                    visible: transactions.summaryLoading
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    BusyIndicator { anchors.centerIn: parent; running: parent.visible }
                }
                TransactionsKpiRow {
                    visible: !transactions.summaryLoading && !transactions.summaryFailed
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    cards: transactions.kpiCards
                }
                SortableDataTable {
                    objectName: "transactionsTable"
                    snackbars: root.snackbars
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    model: transactions.table
                    rowTapEnabled: true
                    onRowTapped: row => detailDialog.show(transactions.itemAt(row))
                    cellDelegate: Component {
                        Item {
                            id: cell
                            property string cellText
                            property int rowIndex
                            property int columnIndex
                            implicitHeight: 32
                            readonly property bool plain: [0, 5, 7, 8].indexOf(columnIndex) >= 0
                                                          || (columnIndex === 6 && cellText === "-")
                            Text {
                                visible: cell.plain || cell.columnIndex === 2
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                horizontalAlignment: [2, 5, 6].indexOf(cell.columnIndex) >= 0 ? Text.AlignRight
                                                                                             : Text.AlignLeft
                                text: cell.cellText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: BrixoTheme.bodyMedium.family
                                font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                                font.bold: cell.columnIndex === 2
                                color: cell.columnIndex === 2 ? BrixoTheme.primary : BrixoTheme.onSurface
                            }
                            CopyableId {
                                visible: cell.columnIndex === 1
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                identifier: cell.columnIndex === 1 ? cell.cellText : ""
                            }
                            TransactionCurrencyBadge {
                                visible: cell.columnIndex === 3
                                anchors.verticalCenter: parent.verticalCenter
                                code: cell.columnIndex === 3 ? cell.cellText : ""
                            }
                            TransactionPaymentChip {
                                visible: cell.columnIndex === 4
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(parent.width, implicitWidth)
                                methodId: cell.columnIndex === 4 ? cell.cellText : ""
                                methods: transactions.paymentMethods
                            }
                            Rectangle {
                                visible: cell.columnIndex === 6 && cell.cellText !== "-"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: changeText.implicitWidth + 12
                                height: changeText.implicitHeight + 6
                                radius: 8
                                color: Qt.alpha("#1B7A3E", 0.12)
                                border.width: 0.5
                                border.color: Qt.alpha("#1B7A3E", 0.3)
                                Text {
                                    id: changeText
                                    anchors.centerIn: parent
                                    text: cell.cellText
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: "#1B7A3E"
                                }
                            }
                            Row {
                                visible: cell.columnIndex === 9
                                anchors.verticalCenter: parent.verticalCenter
                                ToolButton {
                                    objectName: "transactionReturn"
                                    width: 32
                                    height: 32
                                    ToolTip.visible: hovered
                                    ToolTip.text: L10n.t.sCrearDevolucion
                                    Accessible.name: ToolTip.text
                                    onClicked: transactions.startReturn(transactions.itemAt(cell.rowIndex))
                                    contentItem: NamedIcon { name: "undo"; size: 18; color: BrixoTheme.onSurfaceVariant }
                                }
                                ToolButton {
                                    objectName: "transactionPrint"
                                    width: 32
                                    height: 32
                                    ToolTip.visible: hovered
                                    ToolTip.text: L10n.t.sImprimirTicket
                                    Accessible.name: ToolTip.text
                                    onClicked: transactions.print(transactions.itemAt(cell.rowIndex))
                                    contentItem: NamedIcon { name: "print"; size: 18; color: BrixoTheme.onSurfaceVariant }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    TransactionDetailDialog {
        id: detailDialog
        paymentMethods: root.scope.transactionServices ? root.scope.transactionServices.paymentMethodStreams : null
        onPrintRequested: item => transactions.print(item)
        onReturnRequested: item => transactions.startReturn(item)
    }
}
