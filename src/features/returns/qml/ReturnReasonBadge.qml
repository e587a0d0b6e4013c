import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Returns
import Brixo.Theme

// A return reason as a pill: its icon and label in the reason's colour, on that colour at 15 %.
Rectangle {
    id: root

    // The stored name of the reason.
    property string reason: "other"
    readonly property color tint: ReturnReasonStyle.color(reason)

    objectName: "returnReasonBadge"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: Qt.alpha(tint, 0.15)
    border.width: 0.5
    border.color: Qt.alpha(tint, 0.3)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4
        NamedIcon { name: ReturnReasonStyle.icon(root.reason); size: 14; color: root.tint }
        Text {
            objectName: "returnReasonLabel"
            Layout.fillWidth: true
            text: ReturnReasonStyle.label(root.reason)
            elide: Text.ElideRight
            font.family: BrixoTheme.labelSmall.family
            font.pixelSize: BrixoTheme.labelSmall.pixelSize
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
