import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Theme

// One destination of the rail or the bottom bar: the icon in its pill (filled when selected) and the label
// below it, greyed when it may not be entered. The label sits on the bar, not on the pill, so it takes the
// bar's text colour when selected; a greyed one keeps at least 3:1 against the bar in both themes.
ItemDelegate {
    id: root
    Accessible.name: label
    Accessible.role: Accessible.PageTab

    property string label: ""
    property string iconName: ""
    property bool selected: false
    property bool greyed: false
    property color selectedColor: BrixoTheme.onPrimaryContainer
    property color idleColor: BrixoTheme.onSurfaceVariant
    readonly property color tint: greyed ? Qt.alpha(BrixoTheme.onSurface, 0.38)
                                         : selected ? selectedColor : idleColor
    readonly property color labelTint: greyed ? Qt.alpha(BrixoTheme.onSurface, 0.5)
                                              : selected ? BrixoTheme.onSurface : idleColor

    highlighted: selected
    padding: 0
    background: Item {}
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 32
                radius: 16
                color: root.selected ? BrixoTheme.primaryContainer : "transparent"
                NamedIcon {
                    anchors.centerIn: parent
                    name: root.iconName
                    filled: root.selected
                    size: 24
                    color: root.tint
                }
            }
            Text {
                objectName: "navigationLabel"
                width: parent.width
                text: root.label
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                // Every label is shown whole: a long one ("Configuración") is set smaller, not cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                font.weight: root.selected ? Font.DemiBold : Font.Medium
                color: root.labelTint
            }
        }
    }
}
