import QtQuick
import QtQuick.Layouts
import Brixo.Components

// An editor row: the field given as the child takes the free width, then an 8-pixel gap and an information
// icon whose card shows the title and the explanation.
RowLayout {
    id: root

    default property Item field: null
    property string title: ""
    property string spokenTitle: title
    property string explanation: ""

    spacing: 8

    Item {
        id: slot
        Layout.fillWidth: true
        implicitWidth: root.field ? root.field.implicitWidth : 0
        implicitHeight: root.field ? root.field.implicitHeight : 0
        children: root.field ? [root.field] : []
    }
    Binding {
        target: root.field
        when: root.field !== null
        property: "width"
        value: slot.width
    }
    InfoIcon {
        objectName: "fieldInfo"
        Layout.alignment: Qt.AlignVCenter
        title: root.title
        spokenTitle: root.spokenTitle
        message: root.explanation
    }
}
