import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.Theme

// An outlined drop-down over a text control: "none" first, then the choices ({value, name}) in order.
RowLayout {
    id: root

    property FormControl control: null
    property string label: ""
    property string noneLabel: ""
    property string infoMessage: ""
    property var choices: []
    readonly property var entries: [{ value: "", name: noneLabel }].concat(choices)

    Layout.fillWidth: true
    spacing: 8

    ComboBox {
        Accessible.name: displayText
        id: box
        Layout.fillWidth: true
        model: root.entries
        textRole: "name"
        valueRole: "value"
        currentIndex: Math.max(0, indexOfValue(root.control ? (root.control.value ?? "") : ""))
        onActivated: index => {
            if (root.control)
                root.control.value = index === 0 ? null : root.entries[index].value
        }
    }
    InfoIcon { title: root.label; message: root.infoMessage }
}
