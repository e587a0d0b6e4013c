import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// A small label over a value: the value text, or a component given in its place.
ColumnLayout {
    id: root

    property string label: ""
    property string value: ""
    property int maximumLineCount: 1
    property Component valueComponent: null

    spacing: 2

    Text {
        Layout.fillWidth: true
        text: root.label
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 12
        color: BrixoTheme.onSurfaceVariant
        elide: Text.ElideRight
    }
    Text {
        Layout.fillWidth: true
        visible: root.valueComponent === null
        text: root.value
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 14
        color: BrixoTheme.onSurface
        wrapMode: Text.Wrap
        maximumLineCount: root.maximumLineCount
        elide: Text.ElideRight
    }
    Loader {
        Layout.fillWidth: true
        active: root.valueComponent !== null
        sourceComponent: root.valueComponent
    }
}
