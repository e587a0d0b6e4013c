import QtQuick
import QtQuick.Layouts
import Brixo.Theme

// A label 80 wide in the muted colour and its value; a row with an action is tapped as a whole.
Rectangle {
    id: root

    property string label: ""
    property string value: ""
    property bool actionable: false

    signal tapped()

    Layout.fillWidth: true
    implicitHeight: 36
    radius: 8
    color: actionable && tap.hovered ? Qt.alpha(BrixoTheme.primary, 0.08) : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 8
        Text {
            Layout.preferredWidth: 80
            text: root.label
            elide: Text.ElideRight
            font.family: BrixoTheme.bodyMedium.family
            font.pixelSize: 12
            color: BrixoTheme.onSurfaceVariant
        }
        Text {
            objectName: "rowValue"
            Layout.fillWidth: true
            text: root.value
            elide: Text.ElideRight
            font.family: BrixoTheme.bodyMedium.family
            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
            font.weight: Font.Medium
            color: BrixoTheme.onSurface
        }
    }
    HoverHandler { id: tap; enabled: root.actionable }
    TapHandler { enabled: root.actionable; onTapped: root.tapped() }
    Accessible.role: root.actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.label + ": " + root.value
}
