import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.AuditLog
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The audit screen's date bar with the filter toggle, and the panel of search, action and user. The panel's
// flag and the search field live with the screen; the filter itself outlives it.
ColumnLayout {
    id: root

    required property AuditLogModel log
    readonly property AuditLogFilter filter: log.filter
    property bool expanded: false
    readonly property bool oneRow: AuditLogLayout.panelInOneRow(width)

    spacing: 0

    function clearAll() {
        search.text = ""
        root.filter.clearAll()
    }

    ReportFiltersBar {
        Layout.fillWidth: true
        start: root.filter.startDate
        end: root.filter.endDate
        onRangeChosen: (start, end) => root.filter.setRange(start, end)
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
            columnSpacing: root.oneRow ? 12 : 8

            OutlinedField {
                id: search
                objectName: "auditSearch"
                Layout.columnSpan: root.oneRow ? 1 : 3
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: L10n.t.commonSearch
                placeholderText: L10n.t.sEntidadODetalles
                leftPadding: 40
                text: root.filter.searchQuery
                onTextEdited: root.filter.setSearchQuery(text)
                Connections {
                    target: root.filter
                    function onChanged() {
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
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClearSearch
                    onClicked: {
                        search.text = ""
                        root.filter.setSearchQuery("")
                    }
                }
            }
            ComboBox {
                Accessible.name: displayText
                objectName: "auditAction"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                textRole: "label"
                valueRole: "value"
                model: root.log.actionChoices
                currentIndex: Math.max(0, indexOfValue(root.filter.action))
                onActivated: root.filter.setAction(currentValue)
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.sAccion
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                implicitHeight: users.implicitHeight
                ProgressBar {
                    objectName: "usersLoading"
                    visible: root.log.usersLoading
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    indeterminate: true
                }
                Text {
                    visible: root.log.usersFailed
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.t.commonError
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.error
                }
                ComboBox {
                    Accessible.name: displayText
                    id: users
                    objectName: "auditUser"
                    visible: !root.log.usersLoading && !root.log.usersFailed
                    width: parent.width
                    textRole: "name"
                    valueRole: "id"
                    model: [{ id: "", name: L10n.t.sTodosLosUsuarios }].concat(root.log.userChoices)
                    currentIndex: Math.max(0, indexOfValue(root.filter.userId))
                    onActivated: root.filter.setUser(currentValue)
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.sUsuario
                }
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
