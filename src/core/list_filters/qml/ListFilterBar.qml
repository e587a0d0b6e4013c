import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Theme

// A list screen's filters: the date range with the toggle, and behind the toggle the search and the
// screen's drop-downs. The panel's open flag and the search text live with the bar: a bar built anew is
// closed and empty, while the filter may still hold a search.
ColumnLayout {
    id: root

    required property ListFilter filter
    property string searchHint: ""
    // Whether the search field offers its clear button.
    property bool searchClearable: true
    property bool showDates: true
    // Each {field, label, allText, choices: [{value, text, iconCode?, color?}], source?}. A source is the
    // asynchronous list the choices come from (its loaded and error): a bar stands in while it loads or failed.
    property var dropDowns: []
    // Narrower than one row, the drop-downs are boxes of 180 px that wrap instead of sharing the width.
    property bool wrapDropDowns: false
    property bool expanded: false
    readonly property int count: filter.extraFilterCount
    readonly property bool oneRow: Geometry.filterPanelOneRow(panel.width)
    readonly property bool wrapped: wrapDropDowns && !oneRow
    // Bumped on every change of the filter, so the drop-downs read their choice again.
    property int revision: 0

    spacing: 0

    function clearAll() {
        search.text = ""
        root.filter.clearAll()
    }

    // An entry of a drop-down, its selection included: the method's icon before the text when it has one.
    component ChoiceLine: Item {
        id: line
        property var entry: ({})
        implicitWidth: lineRow.implicitWidth
        implicitHeight: lineRow.implicitHeight
        Row {
            id: lineRow
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 8
            BrixoIcon {
                visible: line.entry !== undefined && line.entry.iconCode !== undefined
                anchors.verticalCenter: parent.verticalCenter
                code: visible ? line.entry.iconCode : 0
                size: 18
                color: visible && line.entry.color !== undefined ? line.entry.color : BrixoTheme.onSurface
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (x > 0 ? x : 0)
                text: line.entry !== undefined ? line.entry.text : ""
                elide: Text.ElideRight
                font: BrixoTheme.bodyLarge
                color: BrixoTheme.onSurface
            }
        }
    }

    component DropDownSlot: Item {
        id: slot
        required property var modelData
        required property int index
        readonly property var source: modelData.source ?? null
        readonly property bool failed: source !== null && source.error !== ""
        readonly property bool loading: source !== null && !source.loaded && !failed
        objectName: "filterSlot_" + modelData.field
        implicitHeight: 48

        ProgressBar {
            objectName: "filterLoading"
            visible: slot.loading
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            indeterminate: true
        }
        Text {
            objectName: "filterError"
            visible: slot.failed
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.t.commonError
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.error
        }
        ComboBox {
            id: choice
            Accessible.name: displayText
            objectName: "filterChoice_" + slot.modelData.field
            visible: !slot.loading && !slot.failed
            anchors.fill: parent
            textRole: "text"
            valueRole: "value"
            model: [{ value: "", text: slot.modelData.allText }].concat(slot.modelData.choices || [])
            currentIndex: (root.revision, count, Math.max(0, indexOfValue(root.filter.choice(slot.modelData.field))))
            onActivated: root.filter.setChoice(slot.modelData.field, currentValue)
            contentItem: ChoiceLine { entry: choice.model[choice.currentIndex] }
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                highlighted: choice.highlightedIndex === index
                Accessible.name: modelData.text
                contentItem: ChoiceLine { entry: modelData }
            }
            Label {
                x: 12
                y: -height / 2
                padding: 2
                text: slot.modelData.label
                font: BrixoTheme.labelSmall
                color: BrixoTheme.onSurfaceVariant
                background: Rectangle { color: BrixoTheme.surface }
            }
        }
    }

    Connections {
        target: root.filter
        function onChanged() {
            root.revision++
            if (root.filter.searchQuery === "" && search.text !== "")
                search.text = ""
        }
    }

    Component {
        id: toggleComponent
        FilterToggleButton {
            objectName: "filterToggle"
            expanded: root.expanded
            count: root.count
            onClicked: root.expanded = !root.expanded
        }
    }

    ReportFiltersBar {
        visible: root.showDates
        Layout.fillWidth: true
        start: root.filter.startDate
        end: root.filter.endDate
        onRangeChosen: (start, end) => root.filter.setRange(start, end)
        leading: root.showDates ? toggleComponent : null
    }
    Loader {
        visible: !root.showDates
        Layout.leftMargin: 12
        Layout.topMargin: 8
        sourceComponent: root.showDates ? null : toggleComponent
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

        // Cells are placed by row and column: one row, or the search alone above the drop-downs and the
        // clear-all button. The search never spans the button's column: a column a filling cell spans
        // takes its share of the width even while its button is hidden.
        GridLayout {
            id: grid
            width: parent.width
            rowSpacing: 12
            columnSpacing: root.oneRow ? 12 : 8

            OutlinedField {
                id: search
                objectName: "filterSearch"
                Layout.row: 0
                Layout.column: 0
                Layout.columnSpan: root.oneRow || root.wrapped ? 1 : Math.max(1, root.dropDowns.length)
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: L10n.t.commonSearch
                placeholderText: root.searchHint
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
                    objectName: "clearSearch"
                    visible: root.searchClearable && search.text !== ""
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClearSearch
                    Accessible.name: ToolTip.text
                    contentItem: NamedIcon { name: "clear"; size: 18; color: BrixoTheme.onSurfaceVariant }
                    onClicked: {
                        search.text = ""
                        root.filter.setSearchQuery("")
                    }
                }
            }

            Repeater {
                model: root.wrapped ? [] : root.dropDowns
                delegate: DropDownSlot {
                    Layout.row: root.oneRow ? 0 : 1
                    Layout.column: root.oneRow ? index + 1 : index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.preferredHeight: 48
                }
            }

            Flow {
                id: wrappedSlots
                visible: root.wrapped
                Layout.row: 1
                Layout.column: 0
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: root.wrapped ? root.dropDowns : []
                    delegate: DropDownSlot { width: 180 }
                }
            }

            Button {
                objectName: "clearAll"
                // Wrapped, it follows the last box.
                parent: root.wrapped ? wrappedSlots : grid
                Layout.row: root.oneRow || root.dropDowns.length === 0 ? 0 : 1
                Layout.column: root.oneRow ? root.dropDowns.length + 1 : Math.max(1, root.dropDowns.length)
                visible: root.count > 0
                flat: true
                text: root.oneRow ? L10n.t.sLimpiarFiltros : ""
                contentItem: Row {
                    spacing: 6
                    NamedIcon { name: "clear_all"; size: 20; color: BrixoTheme.primary }
                    Text {
                        visible: root.oneRow
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.t.sLimpiarFiltros
                        font: BrixoTheme.labelLarge
                        color: BrixoTheme.primary
                    }
                }
                ToolTip.visible: !root.oneRow && hovered
                ToolTip.text: L10n.t.sLimpiarFiltros
                onClicked: root.clearAll()
            }
        }
    }
}
