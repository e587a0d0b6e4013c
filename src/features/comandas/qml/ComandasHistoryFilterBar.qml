import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The history's date bar with the filter toggle, and the panel of search, area and status.
ColumnLayout {
    id: root

    required property ComandasHistoryModel history
    readonly property ComandasHistoryFilter filter: history.filter
    property bool expanded: false
    readonly property bool oneRow: Geometry.filterPanelOneRow(width)

    spacing: 0

    function clearAll() {
        search.text = ""
        root.filter.clearAll()
    }

    ReportFiltersBar {
        Layout.fillWidth: true
        start: root.filter.startDate
        end: root.filter.endDate
        onRangeChosen: (start, end) => root.filter.setDateRange(start, end)
        leading: Component {
            FilterToggleButton {
                objectName: "filterToggle"
                expanded: root.expanded
                count: root.filter.extraFilterCount
                onClicked: root.expanded = !root.expanded
            }
        }
    }

    Item {
        id: panel
        objectName: "filterPanel"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        clip: true
        implicitHeight: root.expanded ? grid.implicitHeight + 8 : 0
        visible: implicitHeight > 0
        Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        GridLayout {
            id: grid
            width: parent.width
            columns: root.oneRow ? 4 : 3
            rowSpacing: 12
            columnSpacing: 12

            OutlinedField {
                id: search
                objectName: "historySearch"
                Layout.columnSpan: root.oneRow ? 1 : 3
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: L10n.t.sBuscarComandas
                leftPadding: 40
                onTextEdited: root.filter.setSearchQuery(text)
                Connections {
                    target: root.filter
                    function onSearchChanged() {
                        if (root.filter.searchQuery === "" && search.text !== "")
                            search.text = ""
                    }
                }
                NamedIcon {
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    name: "search"
                    size: 20
                    color: BrixoTheme.onSurfaceVariant
                }
                ToolButton {
                    objectName: "clearSearch"
                    visible: search.text !== ""
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    icon.name: "clear"
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClearSearch
                    onClicked: {
                        search.text = ""
                        root.filter.setSearchQuery("")
                    }
                }
            }
            ProgressBar {
                visible: root.history.areasLoading
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                Layout.preferredHeight: 40
                indeterminate: true
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "historyArea"
                visible: !root.history.areasLoading && !root.history.areasFailed
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                textRole: "name"
                valueRole: "id"
                model: [{ id: "", name: L10n.t.sTodas }].concat(root.history.areaChoices)
                currentIndex: Math.max(0, indexOfValue(root.filter.areaId))
                onActivated: root.filter.setArea(currentValue)
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "historyStatus"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                textRole: "label"
                valueRole: "value"
                model: root.history.statusChoices
                currentIndex: Math.max(0, indexOfValue(root.filter.status))
                onActivated: root.filter.setStatus(currentValue)
            }
            Button {
                objectName: "clearAll"
                visible: root.filter.extraFilterCount > 0
                flat: true
                text: root.oneRow ? L10n.t.sLimpiarFiltros : ""
                icon.name: "clear_all"
                ToolTip.visible: !root.oneRow && hovered
                ToolTip.text: L10n.t.sLimpiarFiltros
                onClicked: root.clearAll()
            }
        }
    }
}
