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
            FilterToggleButton {
                objectName: "filtersToggle"
                expanded: root.expanded
                count: root.count
                onClicked: root.expanded = !root.expanded
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        visible: root.expanded
        columns: Geometry.filterPanelOneRow(root.width) ? 3 : 1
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
                Accessible.name: ToolTip.text
                onClicked: root.filters.setSearchQuery("")
                contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
            }
        }
        ComboBox {
            Accessible.name: displayText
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
