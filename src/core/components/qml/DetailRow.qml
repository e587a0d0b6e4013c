import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A row of a detail dialog: an icon in a small rounded square, the row's name in a muted colour and, at the
// end, the value in bold or a component given in its place.
RowLayout {
    id: root

    property string iconName: "info"
    property string label: ""
    property string value: ""
    property Component valueComponent: null

    spacing: 12

    Rectangle {
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
        radius: 8
        color: BrixoTheme.surfaceContainerHighest
        NamedIcon {
            anchors.centerIn: parent
            name: root.iconName
            size: 18
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Text {
        text: root.label
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurfaceVariant
    }
    Text {
        objectName: "detailValue"
        Layout.fillWidth: true
        visible: root.valueComponent === null
        horizontalAlignment: Text.AlignRight
        text: root.value
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        color: BrixoTheme.onSurface
        wrapMode: Text.Wrap
    }
    Item {
        Layout.fillWidth: true
        visible: root.valueComponent !== null
    }
    Loader {
        Layout.alignment: Qt.AlignVCenter
        Layout.maximumWidth: root.width / 2
        visible: active
        active: root.valueComponent !== null
        sourceComponent: root.valueComponent
    }
}
