pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Tickets

// One element of the layout: the drag handle, its icon and label and its switch, at half opacity while it
// does not print. The item lines always print, so their switch is shown but inactive. The taxes tile has
// no switch of its own: one per tax, and its lines print while some tax is switched on.
Item {
    id: root

    required property TicketSettingsModel settings
    required property string elementName
    required property string label
    required property string iconName
    required property bool elementEnabled
    required property bool switchable
    required property bool isTaxes
    // What the handle drags: the list lifts the tile out of its slot while it moves.
    property Item dragTarget: null
    readonly property bool dragging: handle.active
    property real lift: dragging ? 6 : 0

    signal dragStarted()
    signal dragEnded()

    Behavior on lift { NumberAnimation { duration: 200 } }

    implicitHeight: content.implicitHeight + 16

    // The lift's shadow, then the card itself, which shows wherever effects cannot draw.
    Rectangle {
        anchors.fill: parent
        visible: root.lift > 0
        radius: card.radius
        color: card.color
        layer.enabled: visible
        layer.effect: ElevationEffect { elevation: root.lift }
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 8 + root.lift / 6 * 4
        color: BrixoTheme.surfaceContainerLow
        border.width: 1
        border.color: root.lift > 0 ? BrixoTheme.outline : BrixoTheme.outlineVariant
    }

    ColumnLayout {
        id: content
        objectName: "tileContent"
        x: 8
        y: 8
        width: root.width - 16
        spacing: 4
        opacity: root.elementEnabled ? 1 : 0.5

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            DragHandle {
                id: handle
                target: root.dragTarget
                onStarted: root.dragStarted()
                onEnded: root.dragEnded()
            }
            NamedIcon {
                name: root.iconName
                size: 22
                color: BrixoTheme.primary
            }
            Label {
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                color: BrixoTheme.onSurface
            }
            Label {
                objectName: "selectedTaxes"
                visible: root.isTaxes
                text: root.settings.selectedText
                font: BrixoTheme.labelMedium
                color: BrixoTheme.onSurfaceVariant
            }
            Switch {
                objectName: "elementSwitch"
                Accessible.name: root.label
                visible: !root.isTaxes
                enabled: root.switchable
                checkable: false
                checked: root.elementEnabled
                onClicked: root.settings.setEnabled(root.elementName, !root.elementEnabled)
            }
        }
        Label {
            visible: root.isTaxes
            Layout.fillWidth: true
            Layout.leftMargin: 40
            text: L10n.t.sEstosSwitchesSoloControlanQueImpuestosSeMuestran
            wrapMode: Text.Wrap
            font: BrixoTheme.labelMedium
            color: BrixoTheme.onSurfaceVariant
        }
        Label {
            objectName: "noTaxes"
            visible: root.isTaxes && taxRows.count === 0
            Layout.leftMargin: 40
            text: L10n.t.sNoHayImpuestosConfigurados
            color: BrixoTheme.onSurfaceVariant
        }
        Repeater {
            id: taxRows
            model: root.isTaxes ? root.settings.taxRows : null
            delegate: RowLayout {
                id: taxRow
                required property string taxId
                required property string text
                required property string status
                required property bool taxVisible

                objectName: "taxRow_" + taxId
                Layout.fillWidth: true
                Layout.leftMargin: 40
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        text: taxRow.text
                        elide: Text.ElideRight
                        color: BrixoTheme.onSurface
                    }
                    Label {
                        objectName: "taxStatus"
                        visible: taxRow.status !== ""
                        text: taxRow.status
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
                Switch {
                    objectName: "taxSwitch"
                    Accessible.name: taxRow.text
                    checkable: false
                    checked: taxRow.taxVisible
                    onClicked: root.settings.setTaxVisible(taxRow.taxId, !taxRow.taxVisible)
                }
            }
        }
    }
}
