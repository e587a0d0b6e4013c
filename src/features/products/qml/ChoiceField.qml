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
    // The entry of the control's value, looked up in the entries themselves: the choices usually arrive
    // after the value, and the stored value must show once they do.
    readonly property int selectedIndex: {
        const value = control ? (control.value ?? "") : ""
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].value === value)
                return i
        }
        return 0
    }

    Layout.fillWidth: true
    spacing: 8

    ComboBox {
        Accessible.name: displayText
        id: box
        objectName: root.objectName + "Box"
        Layout.fillWidth: true
        model: root.entries
        textRole: "name"
        valueRole: "value"
        currentIndex: root.selectedIndex
        // The box moves its own index on a new model and on a choice; the value's entry is bound again.
        onModelChanged: currentIndex = Qt.binding(() => root.selectedIndex)
        onActivated: index => {
            if (root.control)
                root.control.value = index === 0 ? null : root.entries[index].value
            currentIndex = Qt.binding(() => root.selectedIndex)
        }
    }
    InfoIcon { title: root.label; message: root.infoMessage }
}
