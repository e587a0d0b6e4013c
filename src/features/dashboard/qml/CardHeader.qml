import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A dashboard card's title row: icon, title and, when count is set, a badge with it at the end.
RowLayout {
    id: root

    property string iconName: ""
    property color iconColor: BrixoTheme.primary
    property string title: ""
    property int count: 0
    property bool countShown: count > 0
    property color badgeColor: BrixoTheme.primaryContainer
    property color badgeTextColor: BrixoTheme.onPrimaryContainer

    spacing: 8
    NamedIcon { name: root.iconName; size: 20; color: root.iconColor }
    Label {
        Layout.fillWidth: true
        text: root.title
        elide: Text.ElideRight
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: BrixoTheme.onSurface
    }
    Rectangle {
        objectName: "countBadge"
        visible: root.countShown
        implicitWidth: badgeText.implicitWidth + 16
        implicitHeight: badgeText.implicitHeight + 4
        radius: height / 2
        color: root.badgeColor
        Label {
            id: badgeText
            objectName: "countBadgeText"
            anchors.centerIn: parent
            text: String(root.count)
            font.pixelSize: 12
            font.bold: true
            color: root.badgeTextColor
        }
    }
}
