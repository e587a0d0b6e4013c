import QtQuick
import QtQuick.Layouts
import Brixo.AuditLog
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// An audit action in its tint: a pale rounded box with the action's icon and label.
Rectangle {
    id: root

    // The action's stored name ("sale", "return_", ...).
    property string action: ""
    readonly property color tint: AuditActionStyles.color(action)

    radius: 8
    color: Qt.alpha(tint, 0.15)
    border.width: 0.5
    border.color: Qt.alpha(tint, 0.3)
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4
        NamedIcon {
            objectName: "auditActionIcon"
            name: AuditActionStyles.iconName(root.action)
            size: 14
            color: root.tint
        }
        Text {
            objectName: "auditActionLabel"
            Layout.fillWidth: true
            text: {
                L10n.t;
                return AuditActionStyles.label(root.action);
            }
            elide: Text.ElideRight
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
