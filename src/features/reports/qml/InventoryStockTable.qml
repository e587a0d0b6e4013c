import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Export
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The current stock of every product and ingredient: searched, filtered by type and status, sorted and
// exported. The filter outlives the table, so a search made before leaving is there on coming back.
ReportCardFrame {
    id: root

    // Where a failed export of the table is said.
    property SnackbarHost snackbars: null
    required property ReportProviders providers
    property SaveFileRequests saveFiles: null
    readonly property InventoryStockFilter filter: providers.stockFilter
    readonly property alias model: stock
    readonly property bool stacked: ReportRules.stockFiltersStacked(width - 32)

    implicitHeight: ReportRules.stockTableHeight(width)

    InventoryStockTableModel {
        id: stock
        providers: root.providers
    }
    TableExporter {
        table: stock.table
        saveFiles: root.saveFiles
    }

    function clearAll() {
        search.text = ""
        root.filter.clearAll()
    }
    // The field follows the filter: a query kept from an earlier visit, an empty field after a clear.
    function syncSearch() {
        if (search.text !== root.filter.searchQuery) {
            search.text = root.filter.searchQuery
            search.cursorPosition = search.text.length
        }
    }
    Connections {
        target: root.filter
        function onChanged() { root.syncSearch() }
    }
    Component.onCompleted: syncSearch()

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        // Placed by anchors, not a row layout: in the running application the row kept the pill at the width
        // of its first text ("—") after the count arrived, drawing the count outside the card.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(tile.height, titles.implicitHeight, pill.height)

            Rectangle {
                id: tile
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: 36
                height: 36
                radius: 8
                color: Qt.alpha(BrixoTheme.primaryContainer, 0.3)
                NamedIcon { anchors.centerIn: parent; name: "format_list_numbered"; size: 20; color: BrixoTheme.primary }
            }
            ColumnLayout {
                id: titles
                anchors {
                    left: tile.right
                    leftMargin: 12
                    right: pill.left
                    rightMargin: 12
                    verticalCenter: parent.verticalCenter
                }
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sExistenciasActuales
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    color: BrixoTheme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sStockDisponibleMinimoCostoYEstadoPorArticulo
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            Rectangle {
                id: pill
                objectName: "stockCountPill"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: countText.implicitWidth + 20
                height: countText.implicitHeight + 8
                radius: height / 2
                color: BrixoTheme.primary
                Text {
                    id: countText
                    objectName: "stockCount"
                    anchors.centerIn: parent
                    text: (L10n.t, stock.countText)
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onPrimary
                }
            }
        }

        GridLayout {
            id: filters
            objectName: "stockFilters"
            Layout.fillWidth: true
            columns: root.stacked ? 2 : 4
            rowSpacing: 12
            columnSpacing: 12

            OutlinedField {
                id: search
                objectName: "stockSearch"
                Layout.columnSpan: root.stacked ? 2 : 1
                Layout.fillWidth: true
                Layout.preferredWidth: 4
                label: L10n.t.commonSearch
                placeholderText: L10n.t.sNombreCodigoTipoOEstado
                leftPadding: 40
                rightPadding: 40
                onTextEdited: root.filter.setSearchQuery(text)
                NamedIcon {
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    name: "search"
                    size: 20
                    color: BrixoTheme.onSurfaceVariant
                }
                ToolButton {
                    objectName: "stockClearSearch"
                    visible: search.text !== ""
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    contentItem: NamedIcon { name: "clear"; size: 18; color: BrixoTheme.onSurfaceVariant }
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClearSearch
                    Accessible.name: ToolTip.text
                    onClicked: {
                        search.text = ""
                        root.filter.setSearchQuery("")
                    }
                }
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "stockType"
                Layout.fillWidth: true
                Layout.preferredWidth: root.stacked ? 1 : 2
                model: (L10n.t, stock.typeLabels())
                currentIndex: root.filter.type
                displayText: L10n.t.sTipo + ": " + currentText
                onActivated: index => root.filter.type = index
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "stockStatus"
                Layout.fillWidth: true
                Layout.preferredWidth: root.stacked ? 1 : 2
                model: (L10n.t, stock.statusLabels())
                currentIndex: root.filter.status
                displayText: L10n.t.productStatus + ": " + currentText
                onActivated: index => root.filter.status = index
            }
            Button {
                objectName: "stockClearFilters"
                visible: stock.activeFilters > 0
                Layout.columnSpan: root.stacked ? 2 : 1
                Layout.alignment: Qt.AlignRight
                Layout.leftMargin: root.stacked ? 0 : -4
                flat: true
                text: L10n.t.sLimpiarFiltros
                icon.name: "clear_all"
                palette.buttonText: BrixoTheme.onSurfaceVariant
                onClicked: root.clearAll()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                width: 56
                height: 56
                visible: stock.loading
                running: visible
            }
            ErrorState {
                anchors.fill: parent
                visible: stock.errorText !== ""
                title: L10n.t.sErrorAlCargarExistencias
                message: stock.errorText
            }
            EmptyState {
                objectName: "stockEmpty"
                anchors.fill: parent
                visible: !stock.loading && stock.errorText === "" && stock.count === 0
                iconName: "inventory_2"
                title: L10n.t.sNoHayExistenciasQueMostrar
                message: L10n.t.sAjustaLaBusquedaOLosFiltrosAplicados
            }
            SortableDataTable {
                objectName: "stockTable"
                snackbars: root.snackbars
                anchors.fill: parent
                visible: !stock.loading && stock.errorText === "" && stock.count > 0
                model: stock.table
                cellDelegate: Component {
                    Item {
                        id: cell
                        property string cellText
                        property int rowIndex
                        property int columnIndex
                        readonly property var info: (stock.count, stock.rowInfo(rowIndex))
                        readonly property bool badge: columnIndex === 0 || columnIndex === 8
                        readonly property bool amount: columnIndex === 6 || columnIndex === 7
                        readonly property bool rightAligned: columnIndex >= 3 && columnIndex <= 4
                        implicitHeight: 44

                        Text {
                            objectName: "stockCell"
                            visible: !cell.badge && !cell.amount
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: cell.rightAligned ? Text.AlignRight : Text.AlignLeft
                            text: cell.cellText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.bold: cell.columnIndex === 3
                            color: cell.columnIndex !== 3 ? BrixoTheme.onSurface
                                 : cell.info.status === 2 ? BrixoTheme.error
                                 : cell.info.status === 1 ? ReportRules.lowStockText
                                 : BrixoTheme.onSurface
                        }
                        CurrencyText {
                            visible: cell.amount
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            amount: cell.amount ? ((cell.columnIndex === 6 ? cell.info.unitCost : cell.info.stockValue) ?? 0) : 0
                            showCode: true
                            fit: true
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignRight
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.weight: cell.columnIndex === 7 ? Font.DemiBold : Font.Normal
                        }
                        Rectangle {
                            objectName: cell.columnIndex === 0 ? "stockTypeBadge" : "stockStatusBadge"
                            visible: cell.badge
                            readonly property color tone: cell.columnIndex === 0
                                ? (cell.info.isProduct ? BrixoTheme.primary : BrixoTheme.tertiary)
                                : [BrixoTheme.tertiary, ReportRules.lowStockText, BrixoTheme.error,
                                   BrixoTheme.onSurfaceVariant][cell.info.status ?? 0]
                            readonly property color fill: cell.columnIndex === 0
                                ? Qt.alpha(cell.info.isProduct ? BrixoTheme.primaryContainer : BrixoTheme.tertiaryContainer, 0.45)
                                : [Qt.alpha(BrixoTheme.tertiaryContainer, 0.45), Qt.alpha(ReportRules.orange, 0.15),
                                   Qt.alpha(BrixoTheme.errorContainer, 0.55), BrixoTheme.surfaceContainerHighest][cell.info.status ?? 0]
                            readonly property bool withIcon: cell.columnIndex === 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(parent.width, badgeText.x + badgeText.implicitWidth + 8)
                            height: badgeText.implicitHeight + 8
                            radius: 8
                            color: fill
                            NamedIcon {
                                visible: parent.withIcon
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                name: cell.info.isProduct ? "inventory_2" : "kitchen"
                                size: 14
                                color: parent.tone
                            }
                            Text {
                                id: badgeText
                                objectName: "stockBadgeText"
                                x: parent.withIcon ? 26 : 8
                                width: parent.width - x - 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: cell.cellText
                                elide: Text.ElideRight
                                font.family: BrixoTheme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: parent.tone
                            }
                        }
                    }
                }
            }
        }
    }
}
