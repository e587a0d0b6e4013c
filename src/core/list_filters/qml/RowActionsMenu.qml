pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brixo.Theme

// A list row's menu at the pointer. Like the sheet, it keeps the record rather than its row;
// without entries it does not open.
Menu {
    id: menu

    // The record as it was when the row was pressed: its id or its values.
    property var record: null
    // Each {action, text, spoken?}; "delete" draws in the error colour.
    property var entries: []
    signal chosen(string action, var record)

    // The position is the pointer's in the scene; the menu opens there over the given item.
    function openFor(rowRecord, actionEntries, over, position) {
        record = rowRecord
        entries = actionEntries
        if (entries.length === 0)
            return
        const local = over.mapFromGlobal(position.x, position.y)
        popup(over, local.x, local.y)
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            required property var modelData
            text: modelData.text
            Accessible.name: modelData.spoken ?? text
            // The Material style draws an item's text in its foreground, not the palette's text.
            Material.foreground: modelData.action === "delete" ? BrixoTheme.error : BrixoTheme.onSurface
            onTriggered: menu.chosen(modelData.action, menu.record)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
