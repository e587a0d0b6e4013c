import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Taxes
import Brixo.Theme

// One tax: its icon on its colour, the name with the status badge, the rate, the validity range and the
// note, and the menu.
ItemDelegate {
    id: root
    Accessible.name: name

    required property int index
    required property string taxId
    required property string name
    required property string rateText
    required property string rangeText
    required property string note
    required property int iconCode
    required property bool hasColor
    required property var taxColor
    required property bool active
    readonly property color tint: hasColor ? taxColor : BrixoTheme.primary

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
            Layout.alignment: Qt.AlignTop
            radius: 20
            color: Qt.alpha(root.tint, 0.15)
            BrixoIcon { anchors.centerIn: parent; code: root.iconCode; size: 20; color: root.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.maximumWidth: titleRow.width - badge.implicitWidth - titleRow.spacing
                    text: root.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.weight: Font.DemiBold
                }
                TaxStatusBadge { id: badge; objectName: "taxBadge"; active: root.active }
                Item { Layout.fillWidth: true }
            }
            Label {
                objectName: "cardRate"
                Layout.fillWidth: true
                text: root.rateText
                elide: Text.ElideRight
                color: BrixoTheme.onSurfaceVariant
            }
            Label {
                objectName: "cardRange"
                Layout.fillWidth: true
                visible: root.rangeText !== ""
                text: root.rangeText
                elide: Text.ElideRight
                color: BrixoTheme.onSurfaceVariant
            }
            Label {
                objectName: "cardNote"
                Layout.fillWidth: true
                visible: root.note !== ""
                text: root.note
                elide: Text.ElideRight
                font.italic: true
                color: BrixoTheme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "taxMenuButton"
            Accessible.name: L10n.t.commonMoreOptions
            onClicked: menu.open()
            contentItem: NamedIcon { name: "more_vert"; size: 20; color: BrixoTheme.onSurfaceVariant }
            Menu {
                id: menu
                MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonEdit; onTriggered: root.editRequested() }
                MenuItem {
                    Accessible.name: root.active ? L10n.t.commonDeactivate : L10n.t.commonActivate
                    objectName: "taxToggle"
                    height: 48
                    text: root.active ? "Desactivar" : "Activar"
                    onTriggered: root.toggleRequested()
                }
                MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonDelete; onTriggered: root.deleteRequested() }
            }
        }
    }
}
