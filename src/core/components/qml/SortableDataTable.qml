import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme
import Brixo.L10n

// The list table: header taps sort, borders between header cells resize, the menu at the end exports the
// rows in display order. The rows and their order live in the C++ model; widths follow Geometry's rule.
Item {
    id: root

    required property SortableTableModel model
    // Optional cell content: a component with cellText, rowIndex and columnIndex properties.
    property Component cellDelegate: null
    // Where a failed export is shown.
    property SnackbarHost snackbars: null
    property bool rowTapEnabled: false
    property bool rowLongPressEnabled: false
    property bool rowSecondaryTapEnabled: false

    signal rowTapped(int row)
    signal rowLongPressed(int row)
    signal rowSecondaryTapped(int row, point globalPosition)

    property var baseWidths: model.baseWidths()
    readonly property var widths: Geometry.tableColumnWidths(baseWidths, width)
    readonly property real contentWidth: {
        let sum = 52 + 4 * Math.max(0, widths.length - 1)
        for (const w of widths)
            sum += w
        return sum
    }

    function columnWidth(column) {
        return widths[column] + (column < widths.length - 1 ? 4 : 0)
    }

    implicitHeight: 320
    // The header scrolls sideways with the rows: wider than the table, it must not draw past its edge.
    clip: true

    Connections {
        target: root.model
        function onColumnsInserted() { root.baseWidths = root.model.baseWidths() }
        function onModelReset() {
            if (root.baseWidths.length !== root.model.columnCount())
                root.baseWidths = root.model.baseWidths()
        }
        function onExportFailed(message) {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }
    onWidthsChanged: table.forceLayout()

    Rectangle {
        id: header
        width: Math.max(root.width, root.contentWidth)
        x: -table.contentX
        height: 56
        color: Qt.alpha(BrixoTheme.surfaceContainerHighest, 0.5)

        Row {
            height: parent.height

            Repeater {
                model: root.widths.length

                delegate: Item {
                    id: headerCell
                    required property int index
                    readonly property bool sorted: root.model.sortColumn === index
                    readonly property string title: root.model.headerData(index, Qt.Horizontal) ?? ""
                    width: root.columnWidth(index)
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: title
                    height: header.height

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16 + (headerCell.index < root.widths.length - 1 ? 4 : 0)
                        spacing: 4

                        Text {
                            Layout.fillWidth: implicitWidth > width
                            Layout.maximumWidth: parent.width - (arrow.visible ? 18 : 0)
                            text: headerCell.title
                            elide: Text.ElideRight
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.weight: Font.Bold
                            color: headerCell.sorted ? BrixoTheme.primary : BrixoTheme.onSurface
                        }
                        NamedIcon {
                            id: arrow
                            visible: headerCell.sorted
                            name: root.model.ascending ? "arrow_upward" : "arrow_downward"
                            size: 14
                            color: BrixoTheme.primary
                        }
                        Item { Layout.fillWidth: true }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: root.model.columnSortable(headerCell.index)
                        onClicked: root.model.sortBy(headerCell.index)
                    }
                    Rectangle {
                        visible: headerCell.index < root.widths.length - 1
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 4
                        height: 56
                        color: Qt.alpha(BrixoTheme.outlineVariant, 0.5)
                        Accessible.role: Accessible.Separator
                        Accessible.name: headerCell.title

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.SizeHorCursor
                            property real pressX: 0
                            onPressed: mouse => pressX = mouse.x
                            onPositionChanged: mouse => {
                                const next = root.baseWidths.slice()
                                next[headerCell.index] = Geometry.resizedColumnWidth(next[headerCell.index],
                                                                                     mouse.x - pressX)
                                root.baseWidths = next
                            }
                        }
                    }
                }
            }
        }
    }

    // Pinned to the table's end, over the header that scrolls under it: after the last column it scrolled out
    // of reach on a table wider than its room.
    Rectangle {
        anchors.right: parent.right
        width: 48
        height: header.height
        color: BrixoTheme.surface

        Rectangle { anchors.fill: parent; color: header.color }
        ToolButton {
            id: exportButton
            objectName: "tableExport"
            anchors.fill: parent
            visible: !root.model.exporting
            padding: 0
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonExport
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "download"; size: 18; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            onClicked: exportMenu.open()

            Menu {
                id: exportMenu
                y: exportButton.height

                Repeater {
                    model: [{ icon: "table_chart", text: "Excel (.xlsx)", format: SortableTableModel.Xls },
                            { icon: "picture_as_pdf", text: "PDF (.pdf)", format: SortableTableModel.Pdf }]

                    delegate: MenuItem {
                        required property var modelData
                        height: 48
                        Accessible.name: modelData.text
                        contentItem: RowLayout {
                            spacing: 8
                            NamedIcon { name: modelData.icon; size: 18 }
                            Text {
                                text: modelData.text
                                font: BrixoTheme.bodyMedium
                                color: BrixoTheme.onSurface
                            }
                        }
                        onTriggered: root.model.exportAs(modelData.format)
                    }
                }
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.model.exporting
            running: visible
            width: 16
            height: 16
            padding: 0
        }
    }

    TableView {
        id: table
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Room for the last column to scroll out from under the export button.
        rightMargin: 52
        model: root.model
        columnWidthProvider: column => root.columnWidth(column)
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        delegate: Rectangle {
            id: cell
            required property int row
            required property int column
            required property string text
            required property bool numeric
            implicitHeight: Math.max(44, content.implicitHeight + 24)
            color: row % 2 === 1 ? Qt.alpha(BrixoTheme.surfaceContainerHighest, 0.3) : "transparent"
            // An empty cell is read by its column; a drawn cell may say itself otherwise than its text (a badge
            // whose word is the same in every language).
            Accessible.role: Accessible.Cell
            Accessible.name: content.item && content.item.spokenText ? content.item.spokenText
                             : text !== "" ? text : (root.model.headerData(column, Qt.Horizontal) ?? "")

            Loader {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16 + (cell.column < root.widths.length - 1 ? 4 : 0)
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                sourceComponent: root.cellDelegate ?? plainCell
                onLoaded: {
                    if (root.cellDelegate) {
                        item.cellText = Qt.binding(() => cell.text)
                        item.rowIndex = Qt.binding(() => cell.row)
                        item.columnIndex = Qt.binding(() => cell.column)
                    }
                }
            }
            Component {
                id: plainCell
                Text {
                    text: cell.text
                    elide: Text.ElideRight
                    horizontalAlignment: cell.numeric ? Text.AlignRight : Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurface
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Qt.alpha(BrixoTheme.outlineVariant, 0.3)
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.rowTapEnabled || root.rowLongPressEnabled || root.rowSecondaryTapEnabled
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton && root.rowSecondaryTapEnabled)
                        root.rowSecondaryTapped(cell.row, mapToGlobal(mouse.x, mouse.y))
                    else if (mouse.button === Qt.LeftButton && root.rowTapEnabled)
                        root.rowTapped(cell.row)
                }
                onPressAndHold: if (root.rowLongPressEnabled) root.rowLongPressed(cell.row)
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: table
        visible: root.model.loading
        running: visible
    }
}
