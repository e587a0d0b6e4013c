import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One payment method: its icon on its colour, the label with the preset and active chips, the receipt
// line, the menu (only the toggle on a built-in method) and the drag handle.
ItemDelegate {
    id: root
    Accessible.name: label

    required property string methodId
    required property string label
    required property int iconCode
    required property color methodColor
    required property bool requiresEvidence
    required property bool isBuiltIn
    required property bool active
    // What the handle drags: the list lifts the card out of its slot while it moves.
    property Item dragTarget: null
    readonly property bool dragging: handle.active
    property real lift: dragging ? 6 : 0

    Behavior on lift { NumberAnimation { duration: 150 } }

    signal tapped()
    signal editRequested()
    signal toggleRequested()
    signal deleteRequested()
    signal dragStarted()
    signal dragEnded()

    onClicked: tapped()

    background: Rectangle {
        radius: 12
        color: BrixoTheme.surfaceContainerLow
        border.width: root.lift > 0 ? 1 : 0
        border.color: BrixoTheme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: Qt.alpha(root.methodColor, 0.15)
            BrixoIcon {
                anchors.centerIn: parent
                code: root.iconCode
                size: 20
                color: root.methodColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: root.label
                    elide: Text.ElideRight
                    font.weight: Font.Bold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    visible: root.isBuiltIn
                    radius: 8
                    color: BrixoTheme.secondaryContainer
                    implicitWidth: preset.implicitWidth + 16
                    implicitHeight: preset.implicitHeight + 4
                    Label {
                        id: preset
                        anchors.centerIn: parent
                        text: L10n.t.sPredefinido
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.onSecondaryContainer
                    }
                }
                Rectangle {
                    radius: 8
                    color: root.active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                    implicitWidth: status.implicitWidth + 16
                    implicitHeight: status.implicitHeight + 4
                    Label {
                        id: status
                        anchors.centerIn: parent
                        text: root.active ? "Activo" : "Inactivo"
                        font: BrixoTheme.labelSmall
                        color: root.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: root.requiresEvidence ? "Requiere comprobante" : L10n.t.sNoRequiereComprobante
                elide: Text.ElideRight
                color: BrixoTheme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "methodMenuButton"
            Accessible.name: L10n.t.commonMoreOptions
            onClicked: menu.open()
            contentItem: NamedIcon { name: "more_vert"; size: 20; color: BrixoTheme.onSurfaceVariant }
            Menu {
                id: menu
                objectName: "methodMenu"
                MenuItem {
                    Accessible.name: text
                    height: root.isBuiltIn ? 0 : 48
                    visible: !root.isBuiltIn
                    text: L10n.t.commonEdit
                    onTriggered: root.editRequested()
                }
                MenuItem {
                    Accessible.name: root.active ? L10n.t.commonDeactivate : L10n.t.commonActivate
                    height: 48
                    text: root.active ? "Desactivar" : "Activar"
                    onTriggered: root.toggleRequested()
                }
                MenuItem {
                    Accessible.name: text
                    height: root.isBuiltIn ? 0 : 48
                    visible: !root.isBuiltIn
                    text: L10n.t.commonDelete
                    onTriggered: root.deleteRequested()
                }
            }
        }
        DragHandle {
            id: handle
            target: root.dragTarget
            onStarted: root.dragStarted()
            onEnded: root.dragEnded()
        }
    }
}
