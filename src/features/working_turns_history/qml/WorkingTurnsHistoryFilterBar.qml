import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.WorkingTurnsHistory

// The date range, and behind the toggle the name search, the status choice and "Clear filters".
ColumnLayout {
    id: root

    required property WorkingTurnsFilters filters
    property bool expanded: false
    readonly property int count: filters.extraFilterCount

    spacing: 8

    ReportFiltersBar {
        Layout.fillWidth: true
        start: root.filters.startDate
        end: root.filters.endDate
        onRangeChosen: (start, end) => root.filters.setDateRange(start, end)
        leading: Component {
            AbstractButton {
                objectName: "filtersToggle"
                implicitWidth: toggleRow.implicitWidth + 24
                implicitHeight: 36
                onClicked: root.expanded = !root.expanded
                ToolTip.visible: hovered && root.width < 600
                ToolTip.text: root.expanded ? "Ocultar filtros" : "Mostrar filtros"
                background: Rectangle {
                    radius: 8
                    color: root.count > 0 ? Qt.alpha(BrixoTheme.primaryContainer, 0.3) : "transparent"
                    border.width: 1
                    border.color: BrixoTheme.outlineVariant
                }
                contentItem: RowLayout {
                    id: toggleRow
                    spacing: 6
                    NamedIcon { name: root.expanded ? "expand_less" : "tune"; size: 18; color: BrixoTheme.onSurface }
                    Label {
                        visible: root.width >= 600
                        text: root.expanded ? "Ocultar" : "Filtros"
                    }
                    Rectangle {
                        visible: root.count > 0
                        radius: 8
                        color: BrixoTheme.primary
                        implicitWidth: 16
                        implicitHeight: 16
                        Text {
                            anchors.centerIn: parent
                            text: root.count
                            color: "white"
                            font.pixelSize: 10
                        }
                    }
                }
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        visible: root.expanded
        columns: root.width >= 1024 ? 3 : 1
        columnSpacing: 12

        OutlinedField {
            id: search
            objectName: "turnSearch"
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            label: L10n.t.sBuscarPorUsuario
            text: root.filters.searchQuery
            onTextEdited: root.filters.setSearchQuery(text)
            rightPadding: 44
            ToolButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text !== ""
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.commonClearSearch
                onClicked: root.filters.setSearchQuery("")
                contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
            }
        }
        ComboBox {
            objectName: "statusChoice"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            model: [L10n.t.sTodos, L10n.t.sAbierto, L10n.t.sCerrado]
            currentIndex: root.filters.isOpen === undefined || root.filters.isOpen === null ? 0
                                                                                         : (root.filters.isOpen ? 1 : 2)
            onActivated: index => root.filters.setFilterStatus(index === 0 ? null : index === 1)
        }
        Button {
            objectName: "clearFilters"
            visible: root.count > 0
            flat: true
            text: L10n.t.sLimpiarFiltros
            onClicked: root.filters.clearExtraFilters()
        }
    }
}
