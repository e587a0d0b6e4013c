pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brixo.Components
import Brixo.Theme

// A list row's quick actions as a bottom sheet, each with its icon. The sheet keeps the record, not its
// row: the live list may change under an open sheet.
Drawer {
    id: sheet

    // The record as it was when the row was pressed: its id or its values.
    property var record: null
    // Each {action, text, icon, spoken?, tint?}; "delete" draws in the error colour.
    property var entries: []
    signal chosen(string action, var record)

    function openFor(rowRecord, actionEntries) {
        record = rowRecord
        entries = actionEntries
        open()
    }

    edge: Qt.BottomEdge
    // Across the whole window, as a bottom sheet is.
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: sheetColumn.implicitHeight + 16

    Column {
        id: sheetColumn
        width: parent.width
        topPadding: 8
        Repeater {
            model: sheet.entries
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                readonly property color danger: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
                width: sheetColumn.width
                text: modelData.text
                Accessible.name: modelData.spoken ?? text
                // The Material style draws a delegate's text in its foreground, not the palette's text.
                Material.foreground: danger
                leftPadding: 56
                NamedIcon {
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    name: entry.modelData.icon ?? ""
                    size: 24
                    color: entry.modelData.tint ?? entry.danger
                }
                onClicked: {
                    const chosenRecord = sheet.record
                    sheet.close()
                    sheet.chosen(modelData.action, chosenRecord)
                }
            }
        }
    }
}
