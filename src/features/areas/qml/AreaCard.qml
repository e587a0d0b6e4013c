import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One area: its icon on its colour, the name with the active chip, the description and the menu.
ItemDelegate {
    id: root
    Accessible.name: name

    required property int index
    required property string areaId
    required property string name
    required property string description
    required property int iconCode
    required property var areaColor
    required property bool hasColor
    required property bool active
    readonly property color tint: hasColor ? areaColor : BrixoTheme.primary

    signal tapped()
    signal editRequested()
    signal toggleRequested()
    signal deleteRequested()

    onClicked: tapped()

    background: Rectangle {
        radius: 12
        color: BrixoTheme.surfaceContainerLow
    }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: Qt.alpha(root.tint, 0.15)
            BrixoIcon {
                anchors.centerIn: parent
                code: root.iconCode
                size: 22
                color: root.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: root.name
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    objectName: "areaStatusBadge"
                    radius: 8
                    color: root.active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                    implicitWidth: chip.implicitWidth + 16
                    implicitHeight: chip.implicitHeight + 4
                    Label {
                        id: chip
                        anchors.centerIn: parent
                        text: root.active ? "Activa" : "Inactiva"
                        font: BrixoTheme.labelSmall
                        color: root.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                visible: root.description !== ""
                text: root.description
                elide: Text.ElideRight
                color: BrixoTheme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "areaMenuButton"
            Accessible.name: L10n.t.commonMoreOptions
            onClicked: menu.open()
            contentItem: NamedIcon { name: "more_vert"; size: 20; color: BrixoTheme.onSurfaceVariant }
            Menu {
                id: menu
                MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonEdit; onTriggered: root.editRequested() }
                MenuItem { height: 48; Accessible.name: root.active ? L10n.t.commonDeactivate : L10n.t.commonActivate; text: root.active ? "Desactivar" : "Activar"; onTriggered: root.toggleRequested() }
                MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonDelete; onTriggered: root.deleteRequested() }
            }
        }
    }
}
